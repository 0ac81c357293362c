#!/usr/bin/env python3
"""The table of speed and memory in one run: each figure of DARO beside its references, measured
by the benches of this folder on the same machine one after the other (each interleaves DARO's
runs with its references'), the ratio, the goal, and whether the figures meet it ("met" or
"missed", from the unrounded figures; "no reference" when a reference program is missing).
Printed as a Markdown table, with the load average before and after. Medians of --runs runs;
the idle clock over --seconds.

  shell alone to its main menu   bench/startup.py --scenario menu-drawn
  job round trip                 bench/round_trip.py (the job log empty at the start, and full)
  each further queued job        bench/round_trip.py (Alt+F8 on --queued jobs and on one)
  the shell's peak memory        bench/startup.py --scenario signed-on
  10 MB of job output            bench/job_output.py
  the idle clock screen          bench/clock_idle.py (the whole session)
  memory of the other programs   bench/program_memory.py (no goal)

usage: bench/table.py [--runs N] [--seconds S] [--queued N] [--bin DIR]
"""
import argparse
import contextlib
import io
import os
import statistics

import clock_idle
import job_output
import program_memory
import round_trip
import startup


class Row:
    """One figure: its text for DARO and for the references, and the goal: DARO's `value` at
    most `limit` (None when a reference to compute it from is missing)."""

    def __init__(self, figure, daro, references, goal, value, limit):
        self.figure, self.daro, self.references, self.goal = figure, daro, references, goal
        self.value, self.limit = value, limit

    def verdict(self):
        if self.value is None:
            return "no reference"
        return "met" if self.value <= self.limit else "missed"

    def cells(self):
        return [self.figure, self.daro, self.references, self.goal, self.verdict()]


def median(values):
    return statistics.median(values)


def start_row(bin_dir, runs):
    measured = {m.name: m for m in startup.measure(bin_dir, "menu-drawn", runs)[0]}
    daro, floor = median(measured["DARO"].times), median(measured["ncursesw floor"].times)
    dialog = measured.get("dialog --menu")
    return Row("shell alone to its main menu, started by posix_spawn",
               "%.2f ms (%.2fx floor)" % (daro, daro / floor),
               "ncursesw floor %.2f ms" % floor +
               (", dialog --menu %.2f" % median(dialog.times) if dialog else ""),
               "at most 1.0x the floor", daro / floor, 1.0)


def trip_rows(bin_dir, runs, queued):
    figures = round_trip.measure(bin_dir, runs, queued)
    tsp = figures.times.get("tsp -f true")
    references = ("`tsp -f true` %.2f ms" % median(tsp) if tsp else "tsp not installed") + (
        ", `sh -c true` %.2f" % figures.median("sh -c true"))
    rows = []
    for name, says in (("empty log", "job log empty at the start"),
                       ("full log", "job log full: %d records" % round_trip.KEPT_JOBS)):
        trip = figures.median(name)
        ratio = trip / median(tsp) if tsp else None
        rows.append(Row("job round trip, Enter on a menu entry until the menu is back (%s)" % says,
                        "%.2f ms" % trip + (" (%.2fx tsp)" % ratio if tsp else ""), references,
                        "at most 2.0x tsp", ratio, 2.0))
    further = figures.per_further_job()
    rows.append(Row("each further queued job released with Alt+F8", "%.2f ms" % further,
                    "Alt+F8 on 1 job %.2f ms, on %d jobs %.2f; the job's program (`true`) "
                    "alone %.2f" % (figures.median("release 1"), queued,
                                    figures.median("release N"), figures.median("true")),
                    "at most 1.0 ms", further, 1.0))
    return rows


def memory_row(bin_dir, runs):
    measured = {m.name: m for m in startup.measure(bin_dir, "signed-on", runs)[0]}
    daro, floor = median(measured["DARO"].memory), median(measured["ncursesw floor"].memory)
    dialog = measured.get("dialog --menu")
    return Row("the shell's peak memory in a session, after sign-on", "%.2f MiB" % daro,
               "floor %.2f MiB" % floor + (", dialog %.2f" % median(dialog.memory) if dialog
                                           else ""), "at most 3.0 MiB", daro, 3.0)


def output_row(bin_dir, runs):
    times = job_output.measure(bin_dir, runs)
    kept, direct = median(times["DARO, the DOS screen kept"]), median(times[job_output.DIRECT])
    script = times.get("script -q -c")
    return Row("10 MB of job output through the DOS screen",
               "%.0f ms (%.2fx direct)" % (kept, kept / direct),
               "the same program on the pty directly %.0f ms" % direct +
               (", `script -q -c` %.0f" % median(script) if script else ""),
               "at most 1.25x direct", kept / direct, 1.25)


def clock_row(bin_dir, seconds):
    with contextlib.redirect_stdout(io.StringIO()):  # its own table is not wanted here
        daro, tty_clock = clock_idle.idle_costs(bin_dir, seconds)
    return Row("the idle clock screen, bytes per second (the whole session)",
               "%.1f (CPU %.2f ms/s, %.1f wake-ups/s)" % (daro[2], daro[0], daro[1]),
               "`tty-clock -s` %.1f (CPU %.2f ms/s, %.1f wake-ups/s)" % (
                   tty_clock[2], tty_clock[0], tty_clock[1]),
               "no more than tty-clock", daro[2], tty_clock[2])


def print_table(header, rows):
    print("| %s |" % " | ".join(header))
    print("|" + "---|" * len(header))
    for row in rows:
        print("| %s |" % " | ".join(row))


def load():
    return "load average %.2f %.2f %.2f" % os.getloadavg()


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--queued", type=int, default=5, help="jobs of the longer release")
    parser.add_argument("--bin", default=os.path.join(root, "build/release"))
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin)  # the programs run from other directories
    before = load()
    few = min(args.runs, 5)  # for the figures whose runs are long or steady
    rows = [start_row(bin_dir, args.runs)] + trip_rows(bin_dir, args.runs, args.queued) + [
        memory_row(bin_dir, args.runs), output_row(bin_dir, few), clock_row(bin_dir, args.seconds)]
    memory, _ = program_memory.measure(bin_dir, few)
    after = load()

    print("Medians of %d interleaved runs (10 MB of output and the other programs' memory: %d) "
          "on 80 x 25 pseudo-terminals, every program started by posix_spawn; the idle clock "
          "over %g s. MiB of VmHWM or ru_maxrss. Before: %s; after: %s."
          % (args.runs, few, args.seconds, before, after))
    print()
    print_table(["figure", "DARO", "reference", "goal", "result"], [r.cells() for r in rows])
    print()
    print_table(["peak memory, no goal", "MiB"], [[name, "%.2f" % mib] for name, mib in
                                                  memory.items()])


if __name__ == "__main__":
    main()
