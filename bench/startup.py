#!/usr/bin/env python3
"""Starts `daro` many times on one machine home, each in a fresh pseudo-terminal, and prints the
median CPU time (user + system) and peak memory (maximum resident set) of one start.

usage: bench/startup.py [--runs N] [--bin DIR] [--scenario NAME]
  start         nobody signed on: start-up to the first screen (the default)
  menu-intact   user 1 signed on: start-up to the main menu, page 1 intact from the run before
  menu-drawn    the same with page 1 cleared before each start, so the menu is drawn in full
In the menu scenarios a start ends with F10 once the command prompt is on the screen.
"""
import argparse
import os
import pty
import select
import statistics
import subprocess
import tempfile

PAGE_BYTES = 4000
SIGNED_ON_USER = 1
F10 = b"\x1b[21~"


def run_once(daro, env, until=None):
    pid, master = pty.fork()
    if pid == 0:
        os.execve(daro, [daro], env)
    seen = b""
    while True:  # drain what it writes so it never blocks on a full terminal
        ready, _, _ = select.select([master], [], [], 5)
        if not ready:  # waiting for a key that never comes: this start did not end
            os.kill(pid, 9)
            break
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        seen = (seen + data)[-4096:]
        if until and until in seen:
            os.write(master, F10)
            until = None
    _, status, usage = os.wait4(pid, 0)
    os.close(master)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def poke(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--bin", default=os.path.join(root, "build", "release"))
    parser.add_argument("--scenario", default="start", choices=["start", "menu-intact", "menu-drawn"])
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        home = os.path.join(scratch, "home")
        kipa = os.path.join(args.bin, "kipa")
        # The environment the command processor gives DARO (the machine's [environment]).
        env = dict(os.environ, DARO_HOME=home, TERM=os.environ.get("TERM", "xterm-256color"),
                   COMSPEC="C:\\COMMAND.COM", JSPEC="C:\\QUEUE\\", DSPEC="C:\\DARO\\",
                   MSPEC="C:\\UTIL\\", DARO_SESSION="1")
        subprocess.run([kipa, "init", "--default", home, "--code", "BENCH"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        menu = args.scenario != "start"
        until = "Command".encode() if menu else None
        daro = os.path.join(args.bin, "daro")
        if menu:
            poke(os.path.join(home, "resident.bin"), 1, bytes([SIGNED_ON_USER]))
            run_once(daro, env, until)  # the first start draws page 1
        results = []
        for _ in range(args.runs):
            if menu:
                poke(os.path.join(home, "resident.bin"), 1, bytes([SIGNED_ON_USER]))
            if args.scenario == "menu-drawn":
                poke(os.path.join(home, "video.bin"), PAGE_BYTES, b"\0" * PAGE_BYTES)
            results.append(run_once(daro, env, until))

    cpu = statistics.median(r[0] for r in results) * 1000
    rss = statistics.median(r[1] for r in results) / 1024
    codes = sorted({r[2] for r in results})
    print(f"scenario: {args.scenario}  runs: {args.runs}  exit status: {codes}")
    print(f"median CPU time of one start: {cpu:.2f} ms")
    print(f"median peak memory of one start: {rss:.1f} MiB")


if __name__ == "__main__":
    main()
