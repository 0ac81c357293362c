#!/usr/bin/env python3
"""What the idle message queue screen costs: DARO's message queue screen, DARO's clock screen and
Debian's `tty-clock -s`, side by side in the same run, each in its own 80 x 25 pseudo-terminal
for --seconds (default 60). Prints, for each, the CPU time (user + system), the wake-ups (context
switches) and the bytes written to the terminal, per second.

Each DARO runs as the shell itself on a fresh machine home with nobody signed on. The message
queue's home holds two messages of today, one due and one not, and gets F7 on its clock screen.

usage: bench/message_queue_idle.py [--seconds N] [--bin DIR]   (needs: apt-get install tty-clock)
"""
import os
import subprocess
import sys
import tempfile
import time

from clock_idle import daro, make_home, measure, parse_arguments, pump, stop_all, tty_clock

F7 = b"\x1b[18~"


def add_messages(bin_dir, home):
    telo = os.path.join(bin_dir, "telo")
    env = dict(os.environ, DARO_HOME=home)
    for due, recipient in (("00:00", "EARLY"), ("23:59", "LATE")):
        subprocess.run([telo, "add", due, recipient, "bench", "message"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
    subprocess.run([telo, "9"], env=env, check=True)


def main():
    args = parse_arguments(__doc__)
    with tempfile.TemporaryDirectory() as scratch:
        queue_home = os.path.join(scratch, "queue")
        clock_home = os.path.join(scratch, "clock")
        for home in (queue_home, clock_home):
            make_home(args.bin, home)
        add_messages(args.bin, queue_home)
        queue = daro("DARO message queue", args.bin, queue_home)
        programs = [queue, daro("DARO clock screen", args.bin, clock_home), tty_clock()]
        pump(programs, 1)
        queue.seen = b""
        os.write(queue.master, F7)
        deadline = time.monotonic() + 5
        while b"RECIPIENT" not in queue.seen and time.monotonic() < deadline:
            pump(programs, 0.1)
        if b"RECIPIENT" not in queue.seen:
            stop_all(programs)
            sys.exit("bench/message_queue_idle.py: the message queue screen did not come")
        pump(programs, 1)  # the idle screen is measured from here
        measure(programs, args.seconds)
        stop_all(programs)


if __name__ == "__main__":
    main()
