#!/usr/bin/env python3
"""The speed of a job that writes much to the DOS screen: the command processor runs a program
that prints 10 MB of text lines, in a pseudo-terminal read as fast as it writes, once with the
DOS screen kept (the program on a pseudo-terminal of its own, page 0 kept by the emulator) and
once with the program on the terminal directly (DARO_DOS_SCREEN set, as for a command processor
inside another one). Prints the median wall time of each and their ratio.

usage: bench/job_output.py [--runs N] [--megabytes M] [--bin DIR]
"""
import argparse
import os
import pty
import statistics
import subprocess
import tempfile
import time


def make_home(bin_dir, scratch, megabytes):
    home = os.path.join(scratch, "home")
    subprocess.run([os.path.join(bin_dir, "kipa"), "init", "--default", home, "--code", "BENCH"],
                   check=True, stdout=subprocess.DEVNULL)
    program = os.path.join(home, "drives/C/UTIL/LINES.EXE")
    with open(program, "w") as f:
        # Lines of 79 characters and a line end: 80 bytes each.
        f.write("#!/bin/sh\nyes 'DARO job output, one line of text on the DOS screen, 79 characters"
                " long ......' | head -c %d\n" % (megabytes * 1000 * 1000))
    os.chmod(program, 0o755)
    return home


def run_once(bin_dir, home, direct):
    env = {k: v for k, v in os.environ.items() if k not in ("DARO_SESSION", "DARO_DOS_SCREEN")}
    env.update(DARO_HOME=home, TERM="xterm-256color")
    if direct:
        env["DARO_DOS_SCREEN"] = "1"
    command = os.path.join(bin_dir, "daro-command")
    start = time.perf_counter()
    pid, master = pty.fork()
    if pid == 0:
        os.execve(command, [command, "/C", "C:\\UTIL\\LINES.EXE"], env)
    while True:
        try:
            if not os.read(master, 1 << 16):
                break
        except OSError:
            break
    os.waitpid(pid, 0)
    os.close(master)
    return time.perf_counter() - start


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--megabytes", type=int, default=10)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories
    with tempfile.TemporaryDirectory() as scratch:
        home = make_home(args.bin, scratch, args.megabytes)
        kept, direct = [], []
        for _ in range(args.runs):  # interleaved, so that the machine's load falls on both
            kept.append(run_once(args.bin, home, False))
            direct.append(run_once(args.bin, home, True))
    k, d = statistics.median(kept) * 1000, statistics.median(direct) * 1000
    print("%d MB to the DOS screen, %d runs: kept as page 0 %.0f ms, directly %.0f ms; ratio %.2f"
          % (args.megabytes, args.runs, k, d, k / d))


if __name__ == "__main__":
    main()
