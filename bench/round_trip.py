#!/usr/bin/env python3
"""The round trip of a job as a user has it: a whole session (`daro`, with its command processor
and `kipa resident`) on an 80 x 25 pseudo-terminal, signed on at the clock, and Enter on a main
menu entry whose job exits at once (C:\\UTIL\\QUICK.EXE, a copy of /bin/true), until the menu is
back: the last byte of its frame (the quiet wait after it is not counted). Two sessions, one on a
home whose job log starts empty and one whose log is full (as many records as it keeps), their
trips interleaved with `tsp -f true` (a job queued to task-spooler's server and waited for),
`sh -c true` and `true` alone (the job's program, the floor of each job), each started by
posix_spawn. Then the job queue: --queued jobs put on it in Queue mode (Shift+F8) and released
with Alt+F8, beside one job released so; the difference is the time
of each further queued job. Prints medians of --runs.

With --split M it then makes M more trips while looking at /proc all the time: every process of
the session, its name (comm), when it was first and last seen and its CPU time. It prints, per
name, the median number of processes, the wall time they were seen within the trip and their CPU
time. A process that lives less than one look (0.1-0.3 ms) can be missed, and the looking costs
a CPU, so these trips are kept apart from the timed ones.

usage: bench/round_trip.py [--runs N] [--queued N] [--split M] [--bin DIR]
"""
import argparse
import os
import select
import shutil
import statistics
import subprocess
import tempfile
import time
from collections import defaultdict

from terminal_run import (Session, command_name, cpu_ns, make_home, process_tree, timed_run,
                          terminal_environment)

ENTER_ALT = b"\x1b[?1049h"
LEAVE_ALT = b"\x1b[?1049l"
MENU_SHOWN = b"F18"  # the main menu's key line, in either mode
QUEUE_MODE = b"F18 Queue"
PLACED = b"Placed in JOBQ"
SHIFT_F8 = b"\x1b[19;2~"  # Execute or Queue
ALT_F8 = b"\x1b[19;3~"  # release the job queue
QUICK_ENTRY = 8  # the entry added to the default main menu
KEPT_JOBS = 200  # the records the job log keeps
JOB_RECORD = ("daro job record 1\nstarted %d\nran 1\nend exit 0\ncommand 17\nC:\\UTIL\\QUICK.EXE"
              "\noutput 0\n")


def menu_back(seen):
    """Away to the DOS screen, back on the alternate screen and the menu's key line drawn."""
    away = seen.find(LEAVE_ALT)
    back = seen.find(ENTER_ALT, away) if away >= 0 else -1
    return back >= 0 and MENU_SHOWN in seen[back:]


def add_quick_entry(bin_dir, home, scratch):
    """C:\\UTIL\\QUICK.EXE, a host program that exits at once, as entry QUICK_ENTRY of the
    default main menu."""
    quick = os.path.join(home, "drives/C/UTIL/QUICK.EXE")
    shutil.copy("/bin/true", quick)
    os.chmod(quick, 0o755)
    daro = os.path.join(bin_dir, "daro")
    menu = os.path.join(home, "drives/C/MENUS/MAIN.MNU")
    text = subprocess.run([daro, "menu", "dump", menu], check=True, capture_output=True,
                          text=True).stdout
    text += '%d 9 "" "A job that exits at once" "C:\\UTIL\\QUICK.EXE"\n' % QUICK_ENTRY
    source = os.path.join(scratch, os.path.basename(home) + "-main.txt")
    with open(source, "w") as f:
        f.write(text)
    subprocess.run([daro, "menu", "build", source, menu], check=True, stdout=subprocess.DEVNULL)


def fill_job_log(home):
    """The job log full: KEPT_JOBS records of QUICK.EXE, as a long session leaves it."""
    folder = os.path.join(home, "jobs")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    now = int(time.time() * 1000)
    for number in range(1, KEPT_JOBS + 1):
        path = os.path.join(folder, "%d.job" % number)
        with open(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o600), "w") as f:
            f.write(JOB_RECORD % (now - (KEPT_JOBS - number) * 1000))


def bench_home(bin_dir, scratch, name, full_log):
    home = os.path.join(scratch, name)
    make_home(bin_dir, home)
    add_quick_entry(bin_dir, home, scratch)
    if full_log:
        fill_job_log(home)
    return home


def signed_on_session(bin_dir, home, name):
    session = Session(bin_dir, home, name)
    session.sign_on()
    return session


def keys_until_menu(session, keys):
    """The milliseconds from `keys` to the last byte of the menu back after the jobs."""
    session.seen = b""
    start = time.monotonic()
    session.send(keys)
    return (session.read_frame(menu_back) - start) * 1000


def round_trip(session):
    return keys_until_menu(session, b"%d\r" % QUICK_ENTRY)


def queue_jobs(session, count):
    """Puts `count` runs of the quick entry on the job queue in Queue mode, as an operator
    does: the entry's number, Enter, and Enter on "Placed in JOBQ"."""
    session.seen = b""
    session.send(SHIFT_F8)
    session.read_frame(lambda seen: QUEUE_MODE in seen)
    for _ in range(count):
        session.seen = b""
        session.send(b"%d\r" % QUICK_ENTRY)
        session.read_frame(lambda seen: PLACED in seen)
        session.seen = b""
        session.send(b"\r")
        session.read_frame(lambda seen: QUEUE_MODE in seen)


def released(session, count):
    """The milliseconds from Alt+F8 on a queue of `count` jobs until the menu is back, which
    is then put back in Execute mode for the next trip."""
    queue_jobs(session, count)
    elapsed = keys_until_menu(session, ALT_F8)
    if QUEUE_MODE in session.seen[session.seen.rfind(ENTER_ALT):]:
        session.seen = b""
        session.send(SHIFT_F8)
        session.read_frame(lambda seen: b"F18 Execute" in seen)
    return elapsed


class Watch:
    """What /proc shows of the session's processes during one trip, looked at without pause."""

    def __init__(self, session):
        self.session = session
        self.seen = {}  # pid -> [name, first seen, last seen, CPU ns]

    def look(self, now):
        for pid in process_tree(self.session.pid):
            cpu, name = cpu_ns(pid), command_name(pid)
            entry = self.seen.setdefault(pid, [name, now, now, cpu])
            if name:
                entry[0] = name
            entry[2], entry[3] = now, max(cpu, entry[3])

    def trip(self):
        """Returns the trip's milliseconds and, per name, [processes, wall ms, CPU ms]."""
        self.session.seen = b""
        start = time.monotonic()
        self.look(start)
        before = {pid: e[3] for pid, e in self.seen.items()}
        self.session.send(b"%d\r" % QUICK_ENTRY)
        deadline = start + 20
        while not (menu_back(self.session.seen) and
                   time.monotonic() - self.session.last_output > 0.05):
            if self.session.ended or time.monotonic() > deadline:
                raise RuntimeError("no main menu: %r" % self.session.seen[-300:])
            ready, _, _ = select.select([self.session.master], [], [], 0)
            if ready:
                self.session.drain()
            self.look(time.monotonic())
        end = self.session.last_output
        parts = defaultdict(lambda: [0, 0.0, 0.0])
        for pid, (name, first, last, cpu) in self.seen.items():
            if last < start:
                continue
            part = parts[name]
            part[0] += 1
            part[1] += (min(last, end) - max(first, start)) * 1000
            part[2] += (cpu - before.get(pid, 0)) / 1e6
        self.seen = {pid: e for pid, e in self.seen.items() if e[2] >= end}
        return (end - start) * 1000, parts


def summary(times):
    return "median %.2f ms (min %.2f, max %.2f)" % (statistics.median(times), min(times), max(times))


class Figures:
    """The milliseconds measured, by name: the trips with the job log empty at the start
    ("empty log") and full ("full log"), the references ("tsp -f true", missing without tsp,
    and "sh -c true"), and the releases of one queued job and of `queued` ("release 1",
    "release N"); `watched` the results of the watched trips."""

    def __init__(self, queued):
        self.queued = queued
        self.times = defaultdict(list)
        self.watched = []

    def median(self, name):
        return statistics.median(self.times[name])

    def per_further_job(self):
        """The time each queued job adds to a release, beyond the first."""
        return (self.median("release N") - self.median("release 1")) / (self.queued - 1)


def measure(bin_dir, runs, queued=5, split=0):
    figures = Figures(queued)
    with tempfile.TemporaryDirectory() as scratch:
        tsp = shutil.which("tsp")
        # `true` alone is the floor of each job: what starting and waiting for its program costs.
        references = {"sh -c true": ([shutil.which("sh"), "-c", "true"], terminal_environment()),
                      "true": ([shutil.which("true")], terminal_environment())}
        if tsp:
            references["tsp -f true"] = ([tsp, "-f", "true"], terminal_environment(
                TS_SOCKET=os.path.join(scratch, "tsp.socket"), TMPDIR=scratch))
        sessions = {}
        try:
            for name, full in (("empty log", False), ("full log", True)):
                home = bench_home(bin_dir, scratch, name.replace(" ", "-"), full)
                sessions[name] = signed_on_session(bin_dir, home, "DARO, " + name)
            for name, session in sessions.items():
                round_trip(session)  # the first trip settles the files
            for argv, env in references.values():
                timed_run(argv, env)  # tsp's first run starts its server
            full = sessions["full log"]
            for _ in range(runs):
                for name, session in sessions.items():
                    figures.times[name].append(round_trip(session))
                for name, (argv, env) in references.items():
                    figures.times[name].append(timed_run(argv, env))
                figures.times["release 1"].append(released(full, 1))
                figures.times["release N"].append(released(full, queued))
            if split:
                watch = Watch(full)
                watch.trip()  # the first look finds the processes that were there before
                figures.watched = [watch.trip() for _ in range(split)]
        finally:
            if tsp:
                subprocess.run([tsp, "-K"], env=references["tsp -f true"][1],
                               stderr=subprocess.DEVNULL)
            for session in sessions.values():
                session.end()
    return figures


def print_split(results):
    print("watched, %d trips: %s; median per program:"
          % (len(results), summary([r[0] for r in results])))
    names = sorted({n for _, parts in results for n in parts})
    print("  %-16s %9s %10s %10s" % ("program", "processes", "seen ms", "CPU ms"))
    for name in names:
        rows = [parts.get(name, [0, 0.0, 0.0]) for _, parts in results]
        print("  %-16s %9g %10.2f %10.2f" % ((name,) + tuple(
            statistics.median(r[i] for r in rows) for i in range(3))))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--queued", type=int, default=5, help="jobs of the longer release")
    parser.add_argument("--split", type=int, default=0)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories
    if args.queued < 2:
        parser.error("--queued must be 2 or more")
    figures = measure(args.bin, args.runs, args.queued, args.split)
    tsp = figures.times.get("tsp -f true")
    print("%d interleaved runs, medians:" % args.runs)
    for name in ("empty log", "full log"):
        print("DARO round trip, job log %-6s %s%s" % (
            name.split()[0] + ":", summary(figures.times[name]),
            "; %.2fx tsp" % (figures.median(name) / statistics.median(tsp)) if tsp else ""))
    print("tsp -f true:                    %s" % (summary(tsp) if tsp else
                                                   "not installed (apt-get install task-spooler)"))
    print("sh -c true:                     %s" % summary(figures.times["sh -c true"]))
    print("true alone:                     %s" % summary(figures.times["true"]))
    print("Alt+F8 on 1 queued job:         %s" % summary(figures.times["release 1"]))
    print("Alt+F8 on %d queued jobs:        %s"
          % (args.queued, summary(figures.times["release N"])))
    print("each further queued job:        %.2f ms" % figures.per_further_job())
    if figures.watched:
        print_split(figures.watched)


if __name__ == "__main__":
    main()
