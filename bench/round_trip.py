#!/usr/bin/env python3
"""The round trip of one job: from Enter on a command whose job is a program that exits at
once, to the main menu back on the screen. Runs the whole loop (the command processor on
JOBQ.BAT, DARO, the loader's check, the job, DARO again) in a pseudo-terminal on a fresh
machine home and prints the median wall time of --runs round trips.

With --phases it then repeats the round trip under strace (which slows every program, so only
the shares mean something) and prints the median share of each program: DARO ending, the
command processor between programs, the loader's checks, the job, DARO starting.

usage: bench/round_trip.py [--runs N] [--phases M] [--bin DIR]
"""
import argparse
import os
import pty
import re
import select
import shutil
import statistics
import subprocess
import tempfile
import time

SIGNED_ON_USER = 1
ENTER_ALT = b"\x1b[?1049h"
LEAVE_ALT = b"\x1b[?1049l"
CURSOR_QUERY = b"\x1b[6n"
QUIET = 0.25  # seconds without output that end a screen update
JOB = b"c:\\util\\quick.exe\r"  # Caps Lock is on: this comes as capitals


class Session:
    def __init__(self, command, env):
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.execve(command, [command, "/C", "C:\\QUEUE\\JOBQ.BAT"], env)
        self.seen = b""

    def read_until_quiet(self, condition, timeout=20):
        """Reads until `condition(seen)` holds and the output has been quiet for QUIET seconds;
        returns the time of the last byte."""
        deadline = time.monotonic() + timeout
        last = time.time()
        met = False
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.master], [], [], QUIET)
            if not ready:
                if met:
                    return last
                continue
            data = os.read(self.master, 65536)
            last = time.time()
            if CURSOR_QUERY in data:  # answered as a terminal answers: one cell after the probe
                os.write(self.master, b"\x1b[1;2R")
            self.seen += data
            met = met or condition(self.seen)
        raise RuntimeError("no main menu: " + repr(self.seen[-400:]))

    def round_trip(self):
        self.seen = b""
        start = time.time()
        os.write(self.master, JOB)
        # Away to the DOS screen and back to the menu on the alternate screen.
        end = self.read_until_quiet(
            lambda s: LEAVE_ALT in s and ENTER_ALT in s[s.index(LEAVE_ALT):] and b"F18" in s)
        return start, end

    def close(self):
        os.write(self.master, b"exit\r")  # Caps Lock: EXIT
        try:
            self.read_until_quiet(lambda s: b"DARO Terminated" in s, timeout=5)
        except (RuntimeError, OSError):
            os.kill(self.pid, 9)
        os.waitpid(self.pid, 0)
        os.close(self.master)


def make_home(bin_dir, scratch):
    home = os.path.join(scratch, "home")
    subprocess.run([os.path.join(bin_dir, "kipa"), "init", "--default", home, "--code", "BENCH"],
                   check=True, stdout=subprocess.DEVNULL)
    quick = os.path.join(home, "drives/C/UTIL/QUICK.EXE")
    shutil.copy("/bin/true", quick)  # a host program that exits at once
    os.chmod(quick, 0o755)
    with open(os.path.join(home, "resident.bin"), "r+b") as f:
        f.seek(SIGNED_ON_USER)
        f.write(bytes([1]))
    return home


def start_session(bin_dir, home):
    env = {k: v for k, v in os.environ.items() if k != "DARO_SESSION"}
    env.update(DARO_HOME=home, TERM=os.environ.get("TERM", "xterm-256color"))
    session = Session(os.path.join(bin_dir, "daro-command"), env)
    session.read_until_quiet(lambda s: ENTER_ALT in s and b"F18" in s)
    return session


TRACE_LINE = re.compile(r"^(\d+)\s+([\d.]+) (execve\(\"([^\"]*)\"|\+\+\+ (exited|killed))")


def lifetimes(trace_file):
    """pid -> [program of its last execve, first execve time, end time]."""
    life = {}
    with open(trace_file) as f:
        for line in f:
            m = TRACE_LINE.match(line)
            if not m:
                continue
            pid, at = int(m.group(1)), float(m.group(2))
            if m.group(4) is not None:
                if line.rstrip().endswith("= 0"):
                    entry = life.setdefault(pid, [None, at, None])
                    entry[0] = os.path.basename(m.group(4))
            elif pid in life:
                life[pid][2] = at
    return life


def phases(start, end, life):
    daro = sorted((v for v in life.values() if v[0] == "daro"), key=lambda v: v[1])
    kipa = [v for v in life.values() if v[0] == "kipa"]
    job = [v for v in life.values() if v[0] == "QUICK.EXE"]
    ending = [v for v in daro if v[2] is not None and start <= v[2] <= end]
    starting = [v for v in daro if start <= v[1] <= end]
    if len(ending) != 1 or len(starting) != 1 or not job:
        return None  # the first trip: its DARO started before strace was attached
    shares = {
        "DARO end": ending[0][2] - start,
        "loader": sum(v[2] - v[1] for v in kipa if start <= v[1] <= end),
        "job": sum(v[2] - v[1] for v in job if start <= v[1] <= end),
        "DARO start": end - starting[0][1],
    }
    shares["command processor"] = (end - start) - sum(shares.values())
    return shares


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--phases", type=int, default=0)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        home = make_home(args.bin, scratch)
        session = start_session(args.bin, home)
        session.round_trip()  # the first trip settles the files
        times = []
        for _ in range(args.runs):
            start, end = session.round_trip()
            times.append((end - start) * 1000)
        print("round trip, %d runs: median %.1f ms (min %.1f, max %.1f)"
              % (len(times), statistics.median(times), min(times), max(times)))

        if args.phases:
            trace = os.path.join(scratch, "trace.txt")
            tracer = subprocess.Popen(["strace", "-f", "-ttt", "-q", "-e", "trace=execve",
                                       "-e", "signal=none", "-o", trace, "-p", str(session.pid)],
                                      stderr=subprocess.DEVNULL)
            time.sleep(1)  # strace attaches
            trips = [session.round_trip() for _ in range(args.phases)]
            tracer.terminate()
            tracer.wait()
            life = lifetimes(trace)
            per_trip = [p for p in (phases(s, e, life) for s, e in trips) if p]
            total = statistics.median((e - s) * 1000 for s, e in trips)
            print("under strace, %d runs: median round trip %.1f ms; median share of each part:"
                  % (len(per_trip), total))
            for name in per_trip[0]:
                share = statistics.median(p[name] / sum(p.values()) * 100 for p in per_trip)
                ms = statistics.median(p[name] * 1000 for p in per_trip)
                print("  %-18s %5.1f %%  (%.1f ms)" % (name, share, ms))
        session.close()


if __name__ == "__main__":
    main()
