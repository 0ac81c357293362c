#!/usr/bin/env python3
"""The round trip of one job: from Enter on a command whose job is a program that exits at once
(C:\\UTIL\\QUICK.EXE, a copy of /bin/true) to the main menu back on the screen. Runs the whole
loop (the command processor on JOBQ.BAT, DARO, the loader's check, the job, DARO again) on an
80 x 25 pseudo-terminal on a fresh machine home, and prints the median wall time of --runs
round trips, interleaved with as many runs of `tsp -f true` (task-spooler, where installed: a
job queued to a server, run and waited for), and their ratio. A trip ends with the last byte of
the menu's frame (the quiet wait after it is not counted).

With --split M it then makes M more trips while looking at /proc all the time: every process
below the command processor, its name (comm, so a program started through a /bin/sh stub shows
the program's name once it has execed), when it was first and last seen and its CPU time from
/proc/PID/task/TID/schedstat. It prints, per name, the median number of processes, the wall time
they were seen within the trip and their CPU time. A process that lives less than one look (about
0.1-0.3 ms) can be missed, and the looking costs one CPU, so these trips are kept apart from the
timed ones; their median length is printed too.

usage: bench/round_trip.py [--runs N] [--split M] [--bin DIR]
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

from terminal_run import (Program, command_name, cpu_ns, make_home, poke, process_tree,
                          terminal_environment)

SIGNED_ON_USER = 1
ENTER_ALT = b"\x1b[?1049h"
LEAVE_ALT = b"\x1b[?1049l"
MENU_SHOWN = b"F18"
JOB = b"c:\\util\\quick.exe\r"  # Caps Lock is on: this comes as capitals


def menu_back(seen):
    """Away to the DOS screen, back on the alternate screen and the menu's key line drawn."""
    away = seen.find(LEAVE_ALT)
    back = seen.find(ENTER_ALT, away) if away >= 0 else -1
    return back >= 0 and MENU_SHOWN in seen[back:]


def machine_home(bin_dir, scratch):
    home = os.path.join(scratch, "home")
    make_home(bin_dir, home)
    quick = os.path.join(home, "drives/C/UTIL/QUICK.EXE")
    shutil.copy("/bin/true", quick)  # a host program that exits at once
    os.chmod(quick, 0o755)
    poke(os.path.join(home, "resident.bin"), SIGNED_ON_USER, bytes([1]))
    return home


def start_session(bin_dir, home):
    env = terminal_environment(DARO_HOME=home)
    env.pop("DARO_SESSION", None)
    command = os.path.join(bin_dir, "daro-command")
    session = Program("session", [command, "/C", "C:\\QUEUE\\JOBQ.BAT"], env)
    session.read_frame(lambda s: ENTER_ALT in s and MENU_SHOWN in s)
    return session


def round_trip(session):
    """The milliseconds from Enter to the menu's last byte."""
    session.seen = b""
    start = time.monotonic()
    session.send(JOB)
    return (session.read_frame(menu_back) - start) * 1000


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
        self.session.send(JOB)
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


def tsp_round_trip(env):
    start = time.monotonic()
    subprocess.run(["tsp", "-f", "true"], env=env, check=True, stdout=subprocess.DEVNULL)
    return (time.monotonic() - start) * 1000


def summary(times):
    return "median %.2f ms (min %.2f, max %.2f)" % (statistics.median(times), min(times), max(times))


def measure(bin_dir, runs, split=0):
    """The milliseconds of `runs` round trips, of as many `tsp -f true` (None without tsp) and
    the results of `split` watched trips."""
    with tempfile.TemporaryDirectory() as scratch:
        tsp_env = dict(os.environ, TS_SOCKET=os.path.join(scratch, "tsp.socket"),
                       TMPDIR=scratch) if shutil.which("tsp") else None
        session = start_session(bin_dir, machine_home(bin_dir, scratch))
        try:
            round_trip(session)  # the first trip settles the files
            if tsp_env:
                tsp_round_trip(tsp_env)  # starts the server
            times, tsp_times = [], []
            for _ in range(runs):
                times.append(round_trip(session))
                if tsp_env:
                    tsp_times.append(tsp_round_trip(tsp_env))
            watched = []
            if split:
                watch = Watch(session)
                watch.trip()  # the first look finds the processes that were there before
                watched = [watch.trip() for _ in range(split)]
        finally:
            if tsp_env:
                subprocess.run(["tsp", "-K"], env=tsp_env, stderr=subprocess.DEVNULL)
            session.finish(lambda s: s.send(b"exit\r"))  # Caps Lock: EXIT
    return times, tsp_times if tsp_env else None, watched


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
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--split", type=int, default=0)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories
    times, tsp_times, watched = measure(args.bin, args.runs, args.split)
    print("DARO round trip, %d runs: %s" % (len(times), summary(times)))
    if tsp_times:
        print("tsp -f true,     %d runs: %s" % (len(tsp_times), summary(tsp_times)))
        print("ratio: %.2fx" % (statistics.median(times) / statistics.median(tsp_times)))
    else:
        print("tsp -f true: not installed (apt-get install task-spooler)")
    if watched:
        print_split(watched)


if __name__ == "__main__":
    main()
