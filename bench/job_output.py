#!/usr/bin/env python3
"""The speed of a job that writes much to the DOS screen: the command processor runs a program
that prints --megabytes MB of text lines, on a pseudo-terminal read as fast as it writes, with
the DOS screen kept (the program on a pseudo-terminal of its own, page 0 kept by the emulator).
Beside it, in the same run and interleaved: the same program on the pseudo-terminal directly,
the command processor with the program on the terminal directly (DARO_DOS_SCREEN set, as for a
command processor inside another one) and `script -q -c` (another program between a job and
the terminal). Each is started by posix_spawn and timed until all its output is read. Prints
the medians and their ratios to the program directly.

usage: bench/job_output.py [--runs N] [--megabytes M] [--bin DIR]
"""
import argparse
import os
import shutil
import statistics
import tempfile

from terminal_run import Program, make_home, terminal_environment

DIRECT = "the program directly"


def lines_program(home, megabytes):
    """C:\\UTIL\\LINES.EXE: lines of 79 characters and a line end, 80 bytes each."""
    program = os.path.join(home, "drives/C/UTIL/LINES.EXE")
    with open(program, "w") as f:
        f.write("#!/bin/sh\nyes 'DARO job output, one line of text on the DOS screen, 79 characters"
                " long ......' | head -c %d\n" % (megabytes * 1000 * 1000))
    os.chmod(program, 0o755)
    return program


def contenders(bin_dir, home, program):
    """Name -> argv and environment of each way to run the program."""
    env = terminal_environment(DARO_HOME=home)
    for name in ("DARO_SESSION", "DARO_DOS_SCREEN"):
        env.pop(name, None)
    command = [os.path.join(bin_dir, "daro-command"), "/C", "C:\\UTIL\\LINES.EXE"]
    ways = {"DARO, the DOS screen kept": (command, env),
            DIRECT: ([program], env),
            "daro-command, DARO_DOS_SCREEN": (command, dict(env, DARO_DOS_SCREEN="1"))}
    if shutil.which("script"):
        ways["script -q -c"] = ([shutil.which("script"), "-q", "-c", program, "/dev/null"], env)
    return ways


def run_once(name, argv, env):
    """The milliseconds from the spawn to the last byte read."""
    program = Program(name, argv, env, keep_output=False)
    end = program.read_to_end()
    program.finish(lambda p: None)
    return (end - program.started) * 1000


def measure(bin_dir, runs, megabytes=10):
    """Name -> the milliseconds of each run."""
    with tempfile.TemporaryDirectory() as scratch:
        home = os.path.join(scratch, "home")
        make_home(bin_dir, home)
        ways = contenders(bin_dir, home, lines_program(home, megabytes))
        times = {name: [] for name in ways}
        for _ in range(runs):  # interleaved, so that the machine's load falls on all alike
            for name, (argv, env) in ways.items():
                times[name].append(run_once(name, argv, env))
    return times


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--megabytes", type=int, default=10)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories
    times = measure(args.bin, args.runs, args.megabytes)
    direct = statistics.median(times[DIRECT])
    print("%d MB of job output, medians of %d runs:" % (args.megabytes, args.runs))
    for name, runs in times.items():
        print("  %-32s %7.0f ms  %5.2fx the program directly" % (
            name, statistics.median(runs), statistics.median(runs) / direct))


if __name__ == "__main__":
    main()
