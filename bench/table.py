#!/usr/bin/env python3
"""The speed table in one run: each figure of DARO beside its reference, measured by the benches
of this folder on the same machine one after the other (each interleaves DARO's runs with its
reference's), printed as a Markdown table. Medians of --runs runs; the idle clock over --seconds.

  start to the main menu      bench/startup.py --scenario menu-drawn (the default main menu)
  a session to the clock      bench/startup.py --scenario session
  job round trip              bench/round_trip.py
  peak memory                 bench/startup.py (the shell at the menu), bench/program_memory.py
  the idle clock              bench/clock_idle.py (the whole session)
  a menu of 40 entries        bench/startup.py --scenario menu-drawn --menu-entries 40

usage: bench/table.py [--runs N] [--seconds S] [--bin DIR]
"""
import argparse
import contextlib
import io
import os
import statistics

import clock_idle
import program_memory
import round_trip
import startup


def by_name(measured):
    return {m.name: m for m in measured}


def ms(m):
    return statistics.median(m.times)


def mib(m):
    return statistics.median(m.memory)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    args.bin = os.path.abspath(args.bin)  # the programs run from other directories

    menu = by_name(startup.measure(args.bin, "menu-drawn", args.runs)[0])
    session = by_name(startup.measure(args.bin, "session", args.runs)[0])
    trips, tsp_trips, _ = round_trip.measure(args.bin, args.runs)
    programs, _ = program_memory.measure(args.bin, min(args.runs, 10))
    with contextlib.redirect_stdout(io.StringIO()):  # its own table is not wanted here
        (daro_clock, tty_clock) = clock_idle.idle_costs(args.bin, args.seconds)
    long_menu = by_name(startup.measure(args.bin, "menu-drawn", 3, 40)[0])

    daro, floor = menu["DARO"], menu["ncursesw floor"]
    dialog = menu.get("dialog --menu")
    whiptail = long_menu.get("whiptail --menu")
    trip = statistics.median(trips)
    rows = [
        ("DARO alone, start to its main menu", "%.1f ms (%.2fx the floor)" % (
            ms(daro), ms(daro) / ms(floor)), "floor %.1f ms" % ms(floor) +
         (", dialog --menu %.1f ms" % ms(dialog) if dialog else ""), "≤ 1.0× the floor"),
        ("a session (`daro`) to the clock screen", "%.1f ms" % ms(session["DARO"]), "",
         "≤ 15 ms"),
        ("job round trip: Enter on an entry whose job exits at once, until the menu is back",
         "%.1f ms" % trip + (" (%.1fx)" % (trip / statistics.median(tsp_trips)) if tsp_trips
                             else ""),
         "`tsp -f true` %.1f ms" % statistics.median(tsp_trips) if tsp_trips
         else "tsp not installed", "≤ 10 ms"),
        ("peak memory of the shell at the menu", "%.1f MB; kipa %.1f MB, telo %.1f MB" % (
            mib(daro), programs["kipa (loader's check)"], programs["telo 9"]),
         "floor %.1f MB" % mib(floor) + (", dialog %.1f MB" % mib(dialog) if dialog else ""),
         "≤ 3.0 MB, and ≤ 2.5 MB for kipa and telo"),
        ("clock screen idle, bytes to the terminal per second", "%.0f (CPU %.2f ms/s, %.1f "
         "wake-ups/s)" % (daro_clock[2], daro_clock[0], daro_clock[1]),
         "tty-clock -s %.0f (CPU %.2f ms/s, %.1f wake-ups/s)" % (tty_clock[2], tty_clock[0],
                                                                tty_clock[1]), "≤ tty-clock"),
        ("main menu with 40 entries of 30 characters, bytes of its first frame",
         "{:,}".format(int(statistics.median(long_menu["DARO"].bytes))),
         "whiptail {:,}".format(int(statistics.median(whiptail.bytes))) if whiptail
         else "whiptail not installed", "≤ 2,800"),
    ]
    print("Medians of %d interleaved runs on 80 × 25 pseudo-terminals (MB: MiB of VmHWM or "
          "ru_maxrss); the idle clock over %g s." % (args.runs, args.seconds))
    print()
    print("| figure | DARO | reference | goal |")
    print("|---|---|---|---|")
    for row in rows:
        print("| %s |" % " | ".join(row))


if __name__ == "__main__":
    main()
