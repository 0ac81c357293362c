#!/usr/bin/env python3
"""What an idle clock costs: DARO's clock screen and Debian's `tty-clock -s`, side by side in the
same run, each on its own 80 x 25 pseudo-terminal for --runs windows (default 1) of --seconds
(default 60), one after the other. Prints the medians of the windows, per second and for every
process of each (DARO's whole session: the launcher, the command processor, the
shell): the CPU time from /proc/PID/task/TID/schedstat, the voluntary wake-ups (voluntary context
switches: the times a process slept and was woken) and the bytes written to the terminal; and
DARO's figures as a ratio to tty-clock's.

DARO runs as a whole session (`daro`) on a fresh machine home with nobody signed on and the
message queue marked up to date today, so it stays on the clock screen; with --shell, as the
shell alone.

usage: bench/clock_idle.py [--seconds N] [--runs N] [--bin DIR] [--shell]
(needs: apt-get install tty-clock)
"""
import argparse
import datetime
import os
import select
import shutil
import signal
import statistics
import sys
import tempfile
import time

import terminal_run
from terminal_run import (CLOCK_SHOWN, Program, cpu_ns, process_tree, session_environment,
                          shell_environment, terminal_environment, voluntary_switches)

MESSAGE_QUEUE_DAY = 854
SAMPLE_EVERY = 0.5  # seconds between looks at which processes there are


def parse_arguments(description, add_options=lambda parser: None):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    add_options(parser)
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories
    if not shutil.which("tty-clock"):
        sys.exit("%s: tty-clock is needed (apt-get install tty-clock)" % sys.argv[0])
    return args


def clock_options(parser):
    parser.add_argument("--runs", type=int, default=1, help="windows of --seconds, medians")
    parser.add_argument("--shell", action="store_true", help="DARO's shell alone, no session")


def make_home(bin_dir, home):
    """A default machine home whose message queue is marked up to date today."""
    terminal_run.make_home(bin_dir, home)
    terminal_run.poke(os.path.join(home, "resident.bin"), MESSAGE_QUEUE_DAY,
                      bytes([datetime.date.today().day]))


def daro(name, bin_dir, home):
    """DARO's shell alone, in the environment the command processor gives it."""
    return Program(name, [os.path.join(bin_dir, "daro")], shell_environment(home))


def daro_session(name, bin_dir, home):
    return Program(name, [os.path.join(bin_dir, "daro")], session_environment(home))


def tty_clock():
    return Program("tty-clock -s", [shutil.which("tty-clock"), "-s"], terminal_environment())


def pump(programs, seconds, on_sample=lambda: None):
    end = time.monotonic() + seconds
    next_sample = time.monotonic()
    while time.monotonic() < end:
        ready, _, _ = select.select([p.master for p in programs if not p.ended], [], [], 0.1)
        for p in programs:
            if p.master in ready:
                p.drain()
        if time.monotonic() >= next_sample:
            on_sample()
            next_sample += SAMPLE_EVERY


class Costs:
    """CPU ns and voluntary switches of every process of each program: the first and the last
    figures seen of each process (a process born during the measure starts from nothing)."""

    def __init__(self, programs):
        self.programs = programs
        self.first, self.last = {}, {}
        self.sample(born_before=True)

    def sample(self, born_before=False):
        for p in self.programs:
            for pid in process_tree(p.pid):
                figures = (cpu_ns(pid), voluntary_switches(pid))
                key = (p.name, pid)
                self.first.setdefault(key, figures if born_before else (0, 0))
                self.last[key] = figures

    def of(self, program):
        keys = [k for k in self.last if k[0] == program.name]
        cpu = sum(self.last[k][0] - self.first[k][0] for k in keys)
        wakeups = sum(self.last[k][1] - self.first[k][1] for k in keys)
        return cpu, wakeups, len(keys)


def window_costs(programs, seconds):
    """Per program: CPU ms, wake-ups and bytes out per second over `seconds` of idling, and how
    many processes it had."""
    bytes_before = {p.name: p.bytes for p in programs}
    costs = Costs(programs)
    pump(programs, seconds, costs.sample)
    costs.sample()
    rows = []
    for p in programs:
        cpu, wakeups, processes = costs.of(p)
        rows.append((cpu / 1e6 / seconds, wakeups / seconds,
                     (p.bytes - bytes_before[p.name]) / seconds, processes))
    return rows


def print_costs(programs, rows):
    """Prints each program's costs and, for all but the last, their ratio to the last one's."""
    print("%-22s %10s %10s %12s %10s" % ("per second", "CPU ms", "wake-ups", "bytes out",
                                          "processes"))
    for p, row in zip(programs, rows):
        print("%-22s %10.3f %10.2f %12.1f %10d" % ((p.name,) + tuple(row)))
    reference = rows[-1]
    for p, row in zip(programs[:-1], rows):
        print("%-22s %10s %10s %12s" % ((p.name + " / " + programs[-1].name.split()[0],) + tuple(
            "%.2fx" % (mine / theirs) if theirs else "-"
            for mine, theirs in zip(row[:3], reference[:3]))))


def measure(programs, seconds):
    """Prints the cost per second of each program over `seconds` of idling."""
    rows = window_costs(programs, seconds)
    print_costs(programs, rows)
    return rows


def stop_all(programs):
    for p in programs:
        if p.name.startswith("tty-clock"):
            p.finish(lambda p: p.send(b"q"))
        else:
            p.finish(lambda p: os.kill(p.pid, signal.SIGTERM))


def wait_for_clocks(programs, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if all(CLOCK_SHOWN in p.seen for p in programs):
            return True
        pump(programs, 0.1)
    return False


def idle_costs(bin_dir, seconds, runs=1, shell=False):
    """Prints and returns, per program, the medians of `runs` windows of `seconds`: CPU ms,
    wake-ups and bytes per second, and the number of processes."""
    with tempfile.TemporaryDirectory() as scratch:
        home = os.path.join(scratch, "home")
        make_home(bin_dir, home)
        start = daro if shell else daro_session
        programs = [start("DARO" if shell else "DARO session", bin_dir, home), tty_clock()]
        try:
            if not wait_for_clocks(programs[:1]):
                raise RuntimeError("DARO's clock screen did not come")
            pump(programs, 1)  # the first second is start-up; the idle screen is measured after it
            windows = [window_costs(programs, seconds) for _ in range(runs)]
            rows = [tuple(statistics.median(w[i][k] for w in windows) for k in range(4))
                    for i in range(len(programs))]
            print_costs(programs, rows)
            return rows
        finally:
            stop_all(programs)


def main():
    args = parse_arguments(__doc__, clock_options)
    idle_costs(args.bin, args.seconds, args.runs, args.shell)


if __name__ == "__main__":
    main()
