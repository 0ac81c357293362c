#!/usr/bin/env python3
"""What an idle clock costs: DARO's sign-off screen and Debian's `tty-clock -s`, side by side in
the same run, each in its own 80 x 25 pseudo-terminal for --seconds (default 60). Prints, for
each, the CPU time (user + system), the wake-ups (context switches) and the bytes written to the
terminal, per second.

DARO runs as the shell itself on a fresh machine home with nobody signed on and the message queue
marked up to date today, so it stays on the clock screen.

usage: bench/clock_idle.py [--seconds N] [--bin DIR]     (needs: apt-get install tty-clock)
"""
import argparse
import datetime
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import fcntl
import termios

MESSAGE_QUEUE_DAY = 854


class Program:
    def __init__(self, name, argv, env):
        self.name = name
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.execve(argv[0], argv, env)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.bytes = 0

    def drain(self):
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return
        if b"\x1b[6n" in data:  # the cursor-position question, answered as a terminal does
            os.write(self.master, b"\x1b[1;2R")
        self.bytes += len(data)

    def stop(self, how):
        how(self)
        _, _, usage = os.wait4(self.pid, 0)
        os.close(self.master)
        return usage


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    if not shutil.which("tty-clock"):
        sys.exit("bench/clock_idle.py: tty-clock is needed (apt-get install tty-clock)")

    with tempfile.TemporaryDirectory() as scratch:
        home = os.path.join(scratch, "home")
        subprocess.run([os.path.join(args.bin, "kipa"), "init", "--default", home, "--code",
                        "BENCH"], check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(home, "resident.bin"), "r+b") as f:
            f.seek(MESSAGE_QUEUE_DAY)
            f.write(bytes([datetime.date.today().day]))
        env = dict(os.environ, TERM=os.environ.get("TERM", "xterm-256color"), DARO_HOME=home,
                   DARO_SESSION="1", DARO_SOUND="none", COMSPEC="C:\\COMMAND.COM",
                   JSPEC="C:\\QUEUE\\", DSPEC="C:\\DARO\\", MSPEC="C:\\UTIL\\")
        programs = [Program("DARO", [os.path.join(args.bin, "daro")], env),
                    Program("tty-clock -s", [shutil.which("tty-clock"), "-s"], env)]
        # The first second is start-up; what is measured is the idle screen after it.
        settle = time.monotonic() + 1
        while time.monotonic() < settle:
            ready, _, _ = select.select([p.master for p in programs], [], [], 0.1)
            for p in programs:
                if p.master in ready:
                    p.drain()
        before = {p.name: p.bytes for p in programs}
        start_usage = {}
        for p in programs:
            with open("/proc/%d/stat" % p.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%d/status" % p.pid) as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
            start_usage[p.name] = (int(fields[11]) + int(fields[12]),
                                   int(status["voluntary_ctxt_switches"]) +
                                   int(status["nonvoluntary_ctxt_switches"]))
        end = time.monotonic() + args.seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([p.master for p in programs], [], [], 0.5)
            for p in programs:
                if p.master in ready:
                    p.drain()
        ticks = os.sysconf("SC_CLK_TCK")
        print("%-14s %14s %12s %14s" % ("per second", "CPU ms", "wake-ups", "bytes out"))
        for p in programs:
            with open("/proc/%d/stat" % p.pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            with open("/proc/%d/status" % p.pid) as f:
                status = dict(line.split(":", 1) for line in f if ":" in line)
            cpu = int(fields[11]) + int(fields[12]) - start_usage[p.name][0]
            switches = (int(status["voluntary_ctxt_switches"]) +
                        int(status["nonvoluntary_ctxt_switches"]) - start_usage[p.name][1])
            print("%-14s %14.3f %12.2f %14.1f" % (
                p.name, cpu * 1000 / ticks / args.seconds, switches / args.seconds,
                (p.bytes - before[p.name]) / args.seconds))
        programs[0].stop(lambda p: os.kill(p.pid, signal.SIGTERM))
        programs[1].stop(lambda p: os.write(p.master, b"q"))


if __name__ == "__main__":
    main()
