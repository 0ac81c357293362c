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
        self.output = b""  # all it wrote, to look for a screen's text in

    def drain(self):
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return
        if b"\x1b[6n" in data:  # the cursor-position question, answered as a terminal does
            os.write(self.master, b"\x1b[1;2R")
        self.bytes += len(data)
        self.output += data

    def usage(self):
        """The CPU ticks (user + system) and the context switches so far."""
        with open("/proc/%d/stat" % self.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        with open("/proc/%d/status" % self.pid) as f:
            status = dict(line.split(":", 1) for line in f if ":" in line)
        return (int(fields[11]) + int(fields[12]),
                int(status["voluntary_ctxt_switches"]) + int(status["nonvoluntary_ctxt_switches"]))

    def stop(self, how):
        how(self)
        _, _, usage = os.wait4(self.pid, 0)
        os.close(self.master)
        return usage


def parse_arguments(description):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    if not shutil.which("tty-clock"):
        sys.exit("%s: tty-clock is needed (apt-get install tty-clock)" % sys.argv[0])
    return args


def make_home(bin_dir, home):
    """A default machine home whose message queue is marked up to date today."""
    subprocess.run([os.path.join(bin_dir, "kipa"), "init", "--default", home, "--code", "BENCH"],
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(home, "resident.bin"), "r+b") as f:
        f.seek(MESSAGE_QUEUE_DAY)
        f.write(bytes([datetime.date.today().day]))


def terminal_environment(**names):
    return dict(os.environ, TERM=os.environ.get("TERM", "xterm-256color"), **names)


def daro(name, bin_dir, home):
    env = terminal_environment(DARO_HOME=home, DARO_SESSION="1", DARO_SOUND="none",
                               COMSPEC="C:\\COMMAND.COM", JSPEC="C:\\QUEUE\\",
                               DSPEC="C:\\DARO\\", MSPEC="C:\\UTIL\\")
    return Program(name, [os.path.join(bin_dir, "daro")], env)


def tty_clock():
    return Program("tty-clock -s", [shutil.which("tty-clock"), "-s"], terminal_environment())


def pump(programs, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([p.master for p in programs], [], [], 0.1)
        for p in programs:
            if p.master in ready:
                p.drain()


def measure(programs, seconds):
    """Prints the cost per second of each program over `seconds` of idling."""
    before = {p.name: (p.bytes,) + p.usage() for p in programs}
    pump(programs, seconds)
    ticks = os.sysconf("SC_CLK_TCK")
    print("%-22s %10s %10s %12s" % ("per second", "CPU ms", "wake-ups", "bytes out"))
    for p in programs:
        bytes_before, cpu_before, switches_before = before[p.name]
        cpu, switches = p.usage()
        print("%-22s %10.3f %10.2f %12.1f" % (
            p.name, (cpu - cpu_before) * 1000 / ticks / seconds,
            (switches - switches_before) / seconds, (p.bytes - bytes_before) / seconds))


def stop_all(programs):
    for p in programs:
        if p.name.startswith("tty-clock"):
            p.stop(lambda p: os.write(p.master, b"q"))
        else:
            p.stop(lambda p: os.kill(p.pid, signal.SIGTERM))


def main():
    args = parse_arguments(__doc__)
    with tempfile.TemporaryDirectory() as scratch:
        home = os.path.join(scratch, "home")
        make_home(args.bin, home)
        programs = [daro("DARO", args.bin, home), tty_clock()]
        pump(programs, 1)  # the first second is start-up; the idle screen is measured after it
        measure(programs, args.seconds)
        stop_all(programs)


if __name__ == "__main__":
    main()
