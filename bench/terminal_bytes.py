#!/usr/bin/env python3
"""The bytes DARO writes to an 80 x 25 terminal, beside a reference in the same run:

  menu   the first frame of the main menu with 40 entries of 30 characters: every byte from
         the start of `daro` (user 1 signed on, page 1 cleared so the menu is drawn in full)
         until the menu's command line is shown and the output is quiet; beside it `whiptail
         --menu` with the same 40 entries, until it is quiet.
  clock  the clock screen idle (nobody signed on, the message queue up to date today): bytes
         per second over --seconds (default 20) after the first second; beside it `tty-clock -s`.

--dump DIR writes what each program wrote to DIR (menu-daro.bin, clock-daro.bin, ...), to see
where the bytes go.

usage: bench/terminal_bytes.py [--seconds N] [--bin DIR] [--dump DIR]
                                (needs: apt-get install whiptail tty-clock)
"""
import argparse
import datetime
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

SIGNED_ON_USER = 1  # the byte of the resident area that holds the signed-on user
MESSAGE_QUEUE_DAY = 854  # the byte that holds the day the message queue was brought up to date
PAGE_BYTES = 4000
CURSOR_QUERY = b"\x1b[6n"
QUIET = 0.3  # seconds without output that end a frame
ENTRIES = 40
TITLE_WIDTH = 30


class Program:
    """A program in its own 80 x 25 pseudo-terminal; every byte it writes is kept."""

    def __init__(self, name, argv, env):
        self.name = name
        self.pid, self.master = pty.fork()
        if self.pid == 0:
            os.execve(argv[0], argv, env)
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.output = b""

    def drain(self):
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        if CURSOR_QUERY in data:  # answered as a terminal does: one cell after the probe
            os.write(self.master, b"\x1b[1;2R")
        self.output += data
        return bool(data)

    def read_until_quiet(self, text, timeout=10):
        """Reads until `text` has been written and the output has been quiet for QUIET s."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.master], [], [], QUIET)
            if ready:
                if not self.drain():
                    break
            elif text in self.output:
                return
        raise RuntimeError("%s: no %r on the screen: %r" % (self.name, text, self.output[-300:]))

    def stop(self):
        os.kill(self.pid, signal.SIGTERM)
        try:
            while self.drain():
                pass
        except OSError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.master)


TERMINAL = "xterm-256color"  # the type every program is told, whatever the caller's terminal is


def terminal_environment(**names):
    return dict(os.environ, TERM=TERMINAL, **names)


def daro_environment(home):
    return terminal_environment(DARO_HOME=home, DARO_SESSION="1", DARO_SOUND="none",
                                COMSPEC="C:\\COMMAND.COM", JSPEC="C:\\QUEUE\\",
                                DSPEC="C:\\DARO\\", MSPEC="C:\\UTIL\\")


def poke(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)


def entry_title(number):
    return ("Entry %d of the bench menu " % number).ljust(TITLE_WIDTH, "x")[:TITLE_WIDTH]


def make_home(bin_dir, home):
    """A default machine home whose main menu has 40 entries of 30 characters and whose message
    queue is marked up to date today."""
    subprocess.run([os.path.join(bin_dir, "kipa"), "init", "--default", home, "--code", "BENCH"],
                   check=True, stdout=subprocess.DEVNULL)
    text = os.path.join(home, "main.txt")
    with open(text, "w") as f:
        for number in range(1, ENTRIES + 1):
            f.write('%d 9 "" "%s" "C:\\UTIL\\LOOK.BAT VER"\n' % (number, entry_title(number)))
    subprocess.run([os.path.join(bin_dir, "daro"), "menu", "build", text,
                    os.path.join(home, "drives/C/MENUS/MAIN.MNU")], check=True,
                   stdout=subprocess.DEVNULL)
    poke(os.path.join(home, "resident.bin"), MESSAGE_QUEUE_DAY,
         bytes([datetime.date.today().day]))


def menu_frames(bin_dir, home):
    poke(os.path.join(home, "resident.bin"), SIGNED_ON_USER, bytes([1]))
    poke(os.path.join(home, "video.bin"), PAGE_BYTES, b"\0" * PAGE_BYTES)
    daro = Program("DARO", [os.path.join(bin_dir, "daro")], daro_environment(home))
    daro.read_until_quiet(b"Command")
    daro.frame = daro.output  # what follows is the program ending
    daro.stop()
    items = []
    for number in range(1, ENTRIES + 1):
        items += [str(number), entry_title(number)]
    whiptail = Program("whiptail --menu", [shutil.which("whiptail"), "--title", "Main Menu",
                                           "--menu", "Choose an entry", "25", "80", "16"] + items,
                       terminal_environment())
    whiptail.read_until_quiet(entry_title(1).encode())
    whiptail.frame = whiptail.output
    whiptail.stop()
    poke(os.path.join(home, "resident.bin"), SIGNED_ON_USER, bytes([0]))
    return daro, whiptail


def clock_idle(bin_dir, home, seconds):
    programs = [Program("DARO", [os.path.join(bin_dir, "daro")], daro_environment(home)),
                Program("tty-clock -s", [shutil.which("tty-clock"), "-s"],
                        terminal_environment())]
    pump(programs, 1)  # the first second is start-up
    before = {p.name: len(p.output) for p in programs}
    pump(programs, seconds)
    rates = {p.name: (len(p.output) - before[p.name]) / seconds for p in programs}
    for p in programs:
        p.stop()
    return programs, rates


def pump(programs, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([p.master for p in programs], [], [], 0.1)
        for p in programs:
            if p.master in ready:
                p.drain()


def dump(directory, kind, programs):
    os.makedirs(directory, exist_ok=True)
    for p in programs:
        name = "%s-%s.bin" % (kind, p.name.split()[0].lower())
        with open(os.path.join(directory, name), "wb") as f:
            f.write(getattr(p, "frame", p.output))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    parser.add_argument("--dump")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories
    for tool in ("whiptail", "tty-clock"):
        if not shutil.which(tool):
            sys.exit("%s: %s is needed (apt-get install %s)" % (sys.argv[0], tool, tool))

    with tempfile.TemporaryDirectory() as scratch:
        home = os.path.join(scratch, "home")
        make_home(args.bin, home)
        daro, whiptail = menu_frames(args.bin, home)
        clocks, rates = clock_idle(args.bin, home, args.seconds)
    if args.dump:
        dump(args.dump, "menu", [daro, whiptail])
        dump(args.dump, "clock", clocks)

    print("%-40s %10s %14s %7s" % ("", "DARO", "reference", "ratio"))
    print("%-40s %10d %14d %7.2f   (whiptail --menu)" % (
        "main menu, 40 entries: first frame bytes", len(daro.frame), len(whiptail.frame),
        len(daro.frame) / len(whiptail.frame)))
    print("%-40s %10.1f %14.1f %7.2f   (tty-clock -s)" % (
        "clock screen idle: bytes per second", rates["DARO"], rates["tty-clock -s"],
        rates["DARO"] / max(rates["tty-clock -s"], 1e-9)))


if __name__ == "__main__":
    main()
