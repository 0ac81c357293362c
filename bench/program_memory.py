#!/usr/bin/env python3
"""The peak memory of DARO's programs that run and end on their own: the loader's check as the
session batch calls it before the shell, the message utility's daily run (`telo 9`) and the
command processor running VER; beside /bin/true. Each is started by bench/peak_memory.c (built
here, small and static), which prints the maximum resident set of its child from wait4: the
program's own peak, not this harness's. Prints the medians of --runs interleaved runs, in MiB.
(The shell's memory at its menu is measured by bench/startup.py.)

usage: bench/program_memory.py [--runs N] [--bin DIR]
"""
import argparse
import os
import statistics
import subprocess
import tempfile

from terminal_run import build_c_program, make_home

LOADER_CHECK = "2,C:,,\\DARO\\,DARO.EXE"  # the check before job 0, the shell


def programs(bin_dir):
    return [("kipa (loader's check)", [os.path.join(bin_dir, "kipa"), LOADER_CHECK]),
            ("telo 9", [os.path.join(bin_dir, "telo"), "9"]),
            ("daro-command /C VER", [os.path.join(bin_dir, "daro-command"), "/C", "VER"]),
            ("/bin/true", ["/bin/true"])]


def peak_kib(helper, argv, home):
    result = subprocess.run([helper] + argv, env=dict(os.environ, DARO_HOME=home),
                            cwd=os.path.join(home, "drives/C/QUEUE"), check=True,
                            capture_output=True, text=True)
    kib, status = result.stdout.split()[-2:]
    return int(kib), int(status)


def measure(bin_dir, runs):
    """Name -> the median peak memory in MiB, and the exit statuses seen."""
    with tempfile.TemporaryDirectory() as scratch:
        home = os.path.join(scratch, "home")
        make_home(bin_dir, home)
        helper = build_c_program(scratch, "peak_memory", ["-static"])
        # Each run starts from the new home's resident area: the loader's check counts the
        # shell's starts without a job batch and ends the session after a few.
        resident = os.path.join(home, "resident.bin")
        with open(resident, "rb") as f:
            fresh = f.read()
        figures = {name: [] for name, _ in programs(bin_dir)}
        statuses = {name: set() for name, _ in programs(bin_dir)}
        for _ in range(runs):
            for name, argv in programs(bin_dir):
                with open(resident, "wb") as f:
                    f.write(fresh)
                kib, status = peak_kib(helper, argv, home)
                figures[name].append(kib / 1024)
                statuses[name].add(status)
    return {name: statistics.median(f) for name, f in figures.items()}, statuses


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories
    medians, statuses = measure(args.bin, args.runs)
    print("%-24s %12s %12s" % ("median of %d" % args.runs, "peak memory", "exit status"))
    for name, mib in medians.items():
        print("%-24s %8.2f MiB %12s" % (name, mib, ",".join(map(str, sorted(statuses[name])))))


if __name__ == "__main__":
    main()
