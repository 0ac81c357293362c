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
import os
import select
import shutil
import signal
import sys
import tempfile
import time

from terminal_run import (Program, entry_title, main_menu, make_home, poke, shell_environment,
                          terminal_environment)

SIGNED_ON_USER = 1  # the byte of the resident area that holds the signed-on user
MESSAGE_QUEUE_DAY = 854  # the byte that holds the day the message queue was brought up to date
PAGE_BYTES = 4000
QUIET = 0.3  # seconds without output that end a frame
ENTRIES = 40


def stop(program):
    program.finish(lambda p: os.kill(p.pid, signal.SIGTERM))


def bench_home(bin_dir, home, scratch):
    """A default machine home whose main menu has 40 entries of 30 characters and whose message
    queue is marked up to date today."""
    make_home(bin_dir, home)
    main_menu(bin_dir, home, ENTRIES, scratch)
    poke(os.path.join(home, "resident.bin"), MESSAGE_QUEUE_DAY,
         bytes([datetime.date.today().day]))


def menu_frames(bin_dir, home):
    poke(os.path.join(home, "resident.bin"), SIGNED_ON_USER, bytes([1]))
    poke(os.path.join(home, "video.bin"), PAGE_BYTES, b"\0" * PAGE_BYTES)
    daro = Program("DARO", [os.path.join(bin_dir, "daro")], shell_environment(home))
    daro.read_frame(lambda seen: b"Command" in seen, QUIET)
    daro.frame = daro.seen  # what follows is the program ending
    stop(daro)
    items = []
    for number in range(1, ENTRIES + 1):
        items += [str(number), entry_title(number)]
    whiptail = Program("whiptail --menu", [shutil.which("whiptail"), "--title", "Main Menu",
                                           "--menu", "Choose an entry", "25", "80", "16"] + items,
                       terminal_environment())
    whiptail.read_frame(lambda seen: entry_title(1).encode() in seen, QUIET)
    whiptail.frame = whiptail.seen
    stop(whiptail)
    poke(os.path.join(home, "resident.bin"), SIGNED_ON_USER, bytes([0]))
    return daro, whiptail


def clock_idle(bin_dir, home, seconds):
    programs = [Program("DARO", [os.path.join(bin_dir, "daro")], shell_environment(home)),
                Program("tty-clock -s", [shutil.which("tty-clock"), "-s"],
                        terminal_environment())]
    pump(programs, 1)  # the first second is start-up
    before = {p.name: p.bytes for p in programs}
    pump(programs, seconds)
    rates = {p.name: (p.bytes - before[p.name]) / seconds for p in programs}
    for p in programs:
        stop(p)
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
            f.write(getattr(p, "frame", p.seen))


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
        bench_home(args.bin, home, scratch)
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
