#!/usr/bin/env python3
"""The peak memory of DARO's programs as a session has them, in MiB, beside /bin/true:

  the shell, signed on     the shell's VmHWM in a whole session (`daro`), at the main menu
  kipa resident            the resident part of that session, its VmHWM a second after sign-on
  telo 9                   the daily run of the message utility, with a store of --messages
                           messages for today and with none
  daro-command /C VER      the command processor running one internal command

The sessions run on a home with the store of messages and on one without. The programs that run
and end are started by bench/peak_memory.c (built here, small and static), which prints the
maximum resident set of its child from wait4: the program's own peak, not this harness's.
Prints the medians of --runs interleaved runs.

usage: bench/program_memory.py [--runs N] [--messages N] [--bin DIR]
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

from terminal_run import Session, build_c_program, make_home, peak_memory_kib

RESIDENT_SETTLES = 1.0  # seconds after sign-on before kipa resident's memory is read


def store_messages(bin_dir, home, count):
    """`count` messages for today, one a minute from 00:00, as `telo add` keeps them."""
    env = dict(os.environ, DARO_HOME=home)
    for number in range(count):
        subprocess.run([os.path.join(bin_dir, "telo"), "add", "%02d:%02d" % divmod(number, 60),
                        "ALL", "Message %d of the bench, a line of text as an operator writes"
                        % (number + 1)], env=env, check=True, stdout=subprocess.DEVNULL)


def peak_kib(helper, argv, home):
    result = subprocess.run([helper] + argv, env=dict(os.environ, DARO_HOME=home),
                            cwd=os.path.join(home, "drives/C/QUEUE"), check=True,
                            capture_output=True, text=True)
    kib, status = result.stdout.split()[-2:]
    return int(kib), int(status)


def session_memory(bin_dir, home):
    """The shell's and kipa resident's peak memory, in KiB, in a session signed on."""
    session = Session(bin_dir, home)
    try:
        session.sign_on()
        shell = peak_memory_kib(session.process("daro"))
        time.sleep(RESIDENT_SETTLES)
        resident = peak_memory_kib(session.process("kipa", "resident"))
    finally:
        session.end()
    return shell, resident


def measure(bin_dir, runs, messages=50):
    """Name -> the median peak memory in MiB, and name -> the exit statuses seen."""
    with tempfile.TemporaryDirectory() as scratch:
        plain, stored = os.path.join(scratch, "home"), os.path.join(scratch, "messages")
        for home in (plain, stored):
            make_home(bin_dir, home)
        store_messages(bin_dir, stored, messages)
        helper = build_c_program(scratch, "peak_memory", ["-static"])
        with_store = " (%d messages)" % messages
        programs = [("telo 9 (no messages)", [os.path.join(bin_dir, "telo"), "9"], plain),
                    ("telo 9" + with_store, [os.path.join(bin_dir, "telo"), "9"], stored),
                    ("daro-command /C VER",
                     [os.path.join(bin_dir, "daro-command"), "/C", "VER"], plain),
                    ("/bin/true", ["/bin/true"], plain)]
        figures, statuses = {}, {}
        for _ in range(runs):
            for home, suffix in ((plain, " (no messages)"), (stored, with_store)):
                shell, resident = session_memory(bin_dir, home)
                figures.setdefault("the shell, signed on" + suffix, []).append(shell / 1024)
                figures.setdefault("kipa resident" + suffix, []).append(resident / 1024)
            for name, argv, home in programs:
                kib, status = peak_kib(helper, argv, home)
                figures.setdefault(name, []).append(kib / 1024)
                statuses.setdefault(name, set()).add(status)
    return {name: statistics.median(f) for name, f in figures.items()}, statuses


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--messages", type=int, default=50)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories
    medians, statuses = measure(args.bin, args.runs, args.messages)
    print("%-36s %12s %12s" % ("median of %d" % args.runs, "peak memory", "exit status"))
    for name, mib in medians.items():
        print("%-36s %8.2f MiB %12s" % (name, mib, ",".join(map(str, sorted(statuses.get(
            name, ["-"]))))))


if __name__ == "__main__":
    main()
