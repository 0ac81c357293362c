#!/usr/bin/env python3
"""How fast DARO's first screen comes, how many bytes it takes and how much memory DARO's
processes hold then, beside a bare ncursesw program (bench/ncurses_floor.c, built here with cc:
one 80 x 25 screen, then a key) and `dialog --menu` and `whiptail --menu` where installed,
interleaved in one run, each on an 80 x 25 pseudo-terminal.

Time to the first frame: from just before the program's spawn to the last byte of its first
full screen. The output is read as it comes; the frame ends with the last byte before the output
is quiet for a while, a wait that is not counted. Peak memory: the largest VmHWM among the
program's processes, read once the frame is on the screen (VmHWM starts afresh at execve, so the
harness's own memory is not in it). Prints the medians and each one's ratio to the floor.

usage: bench/startup.py [--runs N] [--bin DIR] [--scenario NAME] [--menu-entries N]
  --scenario:
  start         the shell, nobody signed on, the message queue up to date: to the clock screen
                (the default)
  menu-intact   the shell, user 1 signed on: to the main menu, page 1 intact from the run before
  menu-drawn    the same with page 1 cleared before each start, so the menu is drawn in full
  session       `daro`, the whole session (command processor, loader, shell) on a home whose
                message queue was last brought up to date yesterday: to the clock screen
  signed-on     `daro`, the whole session, at its clock: from the sign-on code's last key to
                the main menu; the peak memory is the shell's alone
  --menu-entries N  DARO's main menu made of N entries of 30 characters, and the references'
                menus of the same N entries; without it DARO's default main menu, and
                references of 7 entries of 30 characters
"""
import argparse
import datetime
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile

from terminal_run import (CLOCK_SHOWN, Program, Session, entry_title, floor_program, main_menu,
                          make_home, peak_memory_kib, poke, process_tree, session_environment,
                          shell_environment, terminal_environment)

PAGE_BYTES = 4000
SIGNED_ON_USER = 1
MESSAGE_QUEUE_DAY = 854
F10 = b"\x1b[21~"
MENU_SHOWN = b"Command"
FLOOR_SHOWN = b"Press a key"
DEFAULT_MENU_ENTRIES = 7  # as many as the default main menu has


class Measured:
    """One program measured: its argv and environment, what marks its frame, how it is ended and
    what is done to its home before each start."""

    def __init__(self, name, argv, env, shown, end, prepare=lambda: None):
        self.name, self.argv, self.env, self.shown, self.end = name, argv, env, shown, end
        self.prepare = prepare
        self.times, self.memory, self.bytes, self.codes = [], [], [], set()

    def run_once(self):
        self.prepare()
        program = Program(self.name, self.argv, self.env)
        frame = program.read_frame(lambda seen: self.shown in seen)
        self.times.append((frame - program.started) * 1000)
        self.bytes.append(program.bytes)
        self.memory.append(max(peak_memory_kib(pid) for pid in process_tree(program.pid)) / 1024)
        self.codes.add(program.finish(self.end))


class SignedOn(Measured):
    """A whole session signed on: the time from the code's last key to the main menu, and the
    shell's peak memory then."""

    def __init__(self, bin_dir, home):
        super().__init__("DARO", None, None, None, None)
        self.bin_dir, self.home = bin_dir, home

    def run_once(self):
        session = Session(self.bin_dir, self.home)
        self.times.append(session.sign_on())
        self.bytes.append(len(session.seen))
        self.memory.append(peak_memory_kib(session.process("daro")) / 1024)
        self.codes.add(session.end())


def daro_measured(bin_dir, home, scenario):
    if scenario == "signed-on":
        return SignedOn(bin_dir, home)
    resident = os.path.join(home, "resident.bin")
    today = datetime.date.today()
    yesterday = today - datetime.timedelta(days=1)

    def prepare():
        if scenario == "session":
            poke(resident, MESSAGE_QUEUE_DAY, bytes([yesterday.day]))
        else:
            poke(resident, MESSAGE_QUEUE_DAY, bytes([today.day]))
        if scenario.startswith("menu"):
            poke(resident, SIGNED_ON_USER, bytes([1]))
        if scenario == "menu-drawn":
            poke(os.path.join(home, "video.bin"), PAGE_BYTES, b"\0" * PAGE_BYTES)

    menu = scenario.startswith("menu")
    end = (lambda p: p.send(F10)) if menu else (lambda p: os.kill(p.pid, signal.SIGTERM))
    return Measured("DARO", [os.path.join(bin_dir, "daro")],
                    session_environment(home) if scenario == "session"
                    else shell_environment(home),
                    MENU_SHOWN if menu else CLOCK_SHOWN, end, prepare)


def reference_menus(entries):
    """dialog and whiptail, where installed, with a menu of `entries` entries on 80 x 25."""
    items = []
    for number in range(1, entries + 1):
        items += [str(number), entry_title(number)]
    size = ["25", "80", str(min(entries, 16))]
    references = []
    if shutil.which("dialog"):
        references.append(Measured("dialog --menu", ["dialog", "--menu", "Main menu"] + size + items,
                                   terminal_environment(), b"Cancel",
                                   lambda p: p.send(b"\x1b\x1b")))
    if shutil.which("whiptail"):
        references.append(Measured("whiptail --menu",
                                   ["whiptail", "--menu", "Main menu"] + size + items,
                                   terminal_environment(), b"<Cancel>",
                                   lambda p: p.send(b"\x1b")))
    for r in references:
        r.argv[0] = shutil.which(r.argv[0])
    return references


def report(measured, floor):
    print("%-16s %12s %8s %14s %12s" % ("median of one", "first frame", "ratio", "peak memory",
                                         "frame bytes"))
    for m in measured:
        time = statistics.median(m.times)
        print("%-16s %9.2f ms %7.2fx %10.2f MiB %12d" % (
            m.name, time, time / statistics.median(floor.times), statistics.median(m.memory),
            statistics.median(m.bytes)))


def measure(bin_dir, scenario, runs, menu_entries=None):
    """Runs each program `runs` times, interleaved; returns them all and the floor."""
    with tempfile.TemporaryDirectory() as scratch:
        home = os.path.join(scratch, "home")
        make_home(bin_dir, home)
        if menu_entries:
            main_menu(bin_dir, home, menu_entries, scratch)
        floor = Measured("ncursesw floor", [floor_program(scratch)], terminal_environment(),
                         FLOOR_SHOWN, lambda p: p.send(b"q"))
        measured = [daro_measured(bin_dir, home, scenario), floor]
        measured += reference_menus(menu_entries or DEFAULT_MENU_ENTRIES)
        for m in measured:
            m.run_once()  # the first start settles the files and the page cache
            m.times.clear()
            m.memory.clear()
            m.bytes.clear()
        for _ in range(runs):
            for m in measured:
                m.run_once()
        for m in measured:
            if len(m.codes) > 1:
                print("%s: exit statuses %s" % (m.name, sorted(m.codes)), file=sys.stderr)
    return measured, floor


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--bin", default=os.path.join(root, "build", "release"))
    parser.add_argument("--scenario", default="start",
                        choices=["start", "menu-intact", "menu-drawn", "session", "signed-on"])
    parser.add_argument("--menu-entries", type=int, choices=range(1, 41), metavar="1..40")
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories
    print("scenario: %s  runs: %d" % (args.scenario, args.runs))
    report(*measure(args.bin, args.scenario, args.runs, args.menu_entries))


if __name__ == "__main__":
    main()
