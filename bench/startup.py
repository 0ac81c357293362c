#!/usr/bin/env python3
"""Starts `daro` many times on one machine home, each in a fresh pseudo-terminal, and prints the
median CPU time (user + system) and peak memory (maximum resident set) of one start.

usage: bench/startup.py [--runs N] [--bin DIR] [--home DIR]
Without --home a default machine home is made in a temporary directory.
"""
import argparse
import os
import pty
import select
import statistics
import subprocess
import tempfile


def run_once(daro, env):
    pid, master = pty.fork()
    if pid == 0:
        os.execve(daro, [daro], env)
    while True:  # drain what it writes so it never blocks on a full terminal
        ready, _, _ = select.select([master], [], [], 5)
        if not ready:  # waiting for a key: this start did not end by itself
            os.kill(pid, 9)
            break
        try:
            if not os.read(master, 65536):
                break
        except OSError:
            break
    _, status, usage = os.wait4(pid, 0)
    os.close(master)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--bin", default=os.path.join(root, "build", "release"))
    parser.add_argument("--home")
    parser.add_argument("--no-init", action="store_true", help="do not run kipa init first")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        home = args.home or os.path.join(scratch, "home")
        kipa = os.path.join(args.bin, "kipa")
        # The environment the command processor gives DARO (the machine's [environment]).
        env = dict(os.environ, DARO_HOME=home, TERM=os.environ.get("TERM", "xterm-256color"),
                   COMSPEC="C:\\COMMAND.COM", JSPEC="C:\\QUEUE\\", DSPEC="C:\\DARO\\",
                   MSPEC="C:\\UTIL\\")
        if not args.home:
            subprocess.run([kipa, "init", "--default", home, "--code", "BENCH"], env=env,
                           check=True, stdout=subprocess.DEVNULL)
        if not args.no_init:
            subprocess.run([kipa, "init"], env=env, check=True)
        results = [run_once(os.path.join(args.bin, "daro"), env) for _ in range(args.runs)]

    cpu = statistics.median(r[0] for r in results) * 1000
    rss = statistics.median(r[1] for r in results) / 1024
    codes = sorted({r[2] for r in results})
    print(f"runs: {args.runs}  exit status: {codes}")
    print(f"median CPU time of one start: {cpu:.2f} ms")
    print(f"median peak memory of one start: {rss:.1f} MiB")


if __name__ == "__main__":
    main()
