"""What the benchmarks share: a program run on an 80 x 25 pseudo-terminal of its own, read as a
terminal reads it, and what /proc tells of it and of every process it started.

The figures are those of the measured processes themselves, never of this harness: CPU from
/proc/PID/task/TID/schedstat (nanoseconds, every thread), voluntary context switches (the times a
process went to sleep and was woken again) and the peak resident memory VmHWM (which starts afresh
at execve, unlike the rusage of a forked child, which counts the harness's memory too).
"""
import fcntl
import os
import select
import signal
import struct
import subprocess
import termios
import time

ROWS, COLUMNS = 25, 80
CURSOR_QUERY = b"\x1b[6n"
CURSOR_ANSWER = b"\x1b[1;2R"  # as a terminal answers: one cell after the probe
TERM = "xterm-256color"  # the same terminal for every run, whatever the caller's is
# Python ignores these; a program started by a terminal emulator has them as the system sets them.
DEFAULT_SIGNALS = (signal.SIGPIPE, signal.SIGXFSZ)
BENCH_DIR = os.path.dirname(os.path.abspath(__file__))


def terminal_environment(**names):
    return dict(os.environ, TERM=TERM, **names)


def shell_environment(home):
    """The environment the command processor gives DARO: the machine's [environment], and the
    terminal's answer that the session's launcher asked for once (one cell)."""
    return terminal_environment(DARO_HOME=home, DARO_SESSION="1", DARO_SOUND="none",
                                DARO_AMBIGUOUS_WIDTH="1", COMSPEC="C:\\COMMAND.COM",
                                JSPEC="C:\\QUEUE\\", DSPEC="C:\\DARO\\", MSPEC="C:\\UTIL\\")


def entry_title(number):
    return ("Menu entry %02d " % number).ljust(30, ".")


def main_menu(bin_dir, home, entries, scratch):
    """Makes the home's main menu one of `entries` entries of 30 characters."""
    text = os.path.join(scratch, "main.txt")
    with open(text, "w") as f:
        for number in range(1, entries + 1):
            f.write('%d 9 "" "%s" "C:\\UTIL\\LOOK.BAT VER"\n' % (number, entry_title(number)))
    subprocess.run([os.path.join(bin_dir, "daro"), "menu", "build", text,
                    os.path.join(home, "drives/C/MENUS/MAIN.MNU")], check=True,
                   stdout=subprocess.DEVNULL)


class Program:
    """A program on a pseudo-terminal of ROWS x COLUMNS, started as a terminal emulator starts
    one: by posix_spawn, in a session of its own whose controlling terminal is the pty's slave,
    which is its standard input, output and error. `started` is the monotonic time just before
    the spawn call (no fork of this harness comes between them). With `keep_output` false only
    the count of the bytes is kept, for outputs of megabytes."""

    def __init__(self, name, argv, env, keep_output=True):
        self.name = name
        self.master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        # The child opens the slave by name after setsid, so that it becomes its controlling
        # terminal; the pty's two descriptors here are closed at its exec.
        actions = [(os.POSIX_SPAWN_OPEN, 0, os.ttyname(slave), os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
        self.started = time.monotonic()
        self.pid = os.posix_spawn(argv[0], argv, env, file_actions=actions, setsid=True,
                                  setsigdef=DEFAULT_SIGNALS)
        os.close(slave)
        self.bytes = 0
        self.seen = b""  # the output so far (the whole of it: the runs are short)
        self.keep_output = keep_output
        self.last_output = self.started
        self.ended = False

    def drain(self):
        """Reads what is there; answers the cursor-position question. False at the end."""
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        if not data:
            self.ended = True
            return False
        self.last_output = time.monotonic()
        if CURSOR_QUERY in data:
            os.write(self.master, CURSOR_ANSWER)
        self.bytes += len(data)
        if self.keep_output:
            self.seen += data
        return True

    def read_frame(self, condition=lambda seen: True, quiet=0.05, timeout=20):
        """Reads until `condition(seen)` holds and then no byte comes for `quiet` seconds, and
        returns the time of the frame's last byte. The quiet wait is not part of the figure."""
        deadline = time.monotonic() + timeout
        met = False
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.master], [], [], quiet)
            if not ready:
                if met:
                    return self.last_output
                continue
            if not self.drain():
                break
            met = met or condition(self.seen)
        raise RuntimeError("%s: no frame; its last output: %r" % (self.name, self.seen[-300:]))

    def read_to_end(self, timeout=120):
        """Reads until every holder of the pty's slave has closed it; returns the time of that
        end (the output fully read)."""
        deadline = time.monotonic() + timeout
        while self.drain():
            if time.monotonic() > deadline:
                raise RuntimeError("%s: no end in %g s" % (self.name, timeout))
        return time.monotonic()

    def send(self, keys):
        os.write(self.master, keys)

    def finish(self, how):
        """Ends it by `how(self)` (keys or a signal), reading on until it has gone."""
        how(self)
        deadline = time.monotonic() + 5
        while not self.ended and time.monotonic() < deadline:
            ready, _, _ = select.select([self.master], [], [], 0.5)
            if ready:
                self.drain()
        if not self.ended:
            os.kill(self.pid, 9)
        _, status, _ = os.wait4(self.pid, 0)
        os.close(self.master)
        return os.waitstatus_to_exitcode(status)


def read_text(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:  # it has gone meanwhile
        return ""


def process_tree(pid):
    """The pid and every living descendant of it."""
    tree, todo = [], [pid]
    while todo:
        current = todo.pop()
        tree.append(current)
        try:
            tasks = os.listdir("/proc/%d/task" % current)
        except OSError:
            continue
        for task in tasks:
            todo += [int(c) for c in read_text("/proc/%d/task/%s/children" % (current, task)).split()]
    return tree


def command_name(pid):
    return read_text("/proc/%d/comm" % pid).strip()


def cpu_ns(pid):
    """CPU time (on the CPU, user + system) of every thread of the process, in nanoseconds."""
    total = 0
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return 0
    for task in tasks:
        fields = read_text("/proc/%d/task/%s/schedstat" % (pid, task)).split()
        total += int(fields[0]) if fields else 0
    return total


def status_field(pid, name, task=None):
    path = "/proc/%d/status" % pid if task is None else "/proc/%d/task/%s/status" % (pid, task)
    for line in read_text(path).splitlines():
        if line.startswith(name + ":"):
            return int(line.split()[1])
    return 0


def voluntary_switches(pid):
    try:
        tasks = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return 0
    return sum(status_field(pid, "voluntary_ctxt_switches", task) for task in tasks)


def peak_memory_kib(pid):
    """The peak resident memory since the process's last execve."""
    return status_field(pid, "VmHWM")


def build_c_program(scratch, name, flags=()):
    """Builds bench/NAME.c into `scratch` with cc and returns the program's path."""
    output = os.path.join(scratch, name)
    subprocess.run(["cc", "-O2", "-o", output, os.path.join(BENCH_DIR, name + ".c")] + list(flags),
                   check=True)
    return output


def floor_program(scratch):
    """The bare ncursesw program of bench/: one 80 x 25 screen, then a key ends it."""
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "ncursesw"], check=True,
                           capture_output=True, text=True).stdout.split()
    return build_c_program(scratch, "ncurses_floor", flags)


def make_home(bin_dir, home):
    """A default machine home whose user signs on with the code BENCH."""
    subprocess.run([os.path.join(bin_dir, "kipa"), "init", "--default", home, "--code", "BENCH"],
                   check=True, stdout=subprocess.DEVNULL)


def poke(path, offset, data):
    with open(path, "r+b") as f:
        f.seek(offset)
        f.write(data)


def timed_run(argv, env):
    """Runs a program to its end, started by posix_spawn as the programs on a terminal are (its
    output thrown away), and returns the milliseconds from the spawn call to its end."""
    actions = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0), (os.POSIX_SPAWN_DUP2, 1, 2)]
    started = time.monotonic()
    pid = os.posix_spawn(argv[0], argv, env, file_actions=actions, setsigdef=DEFAULT_SIGNALS)
    _, status = os.waitpid(pid, 0)
    elapsed = (time.monotonic() - started) * 1000
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError("%s: exit status %d" % (" ".join(argv),
                                                   os.waitstatus_to_exitcode(status)))
    return elapsed


SIGN_ON_CODE = b"bench"  # make_home's code, BENCH, typed through the shell's Caps Lock
CLOCK_SHOWN = "F1 \u25c4".encode()  # the clock screen's key line
MAIN_MENU_SHOWN = b"F10 Sign-Off"  # the main menu's key line


def session_environment(home):
    env = terminal_environment(DARO_HOME=home, DARO_SOUND="none")
    env.pop("DARO_SESSION", None)  # set, it would make `daro` the shell
    return env


class Session(Program):
    """A whole session as a user starts it: `daro` (the launcher, with the command processor,
    the shell and `kipa resident`) on `home`, read until the clock screen is shown."""

    def __init__(self, bin_dir, home, name="DARO session"):
        super().__init__(name, [os.path.join(bin_dir, "daro")], session_environment(home))
        self.read_frame(lambda seen: CLOCK_SHOWN in seen)

    def sign_on(self):
        """Types the sign-on code at the clock; returns the milliseconds from its last key to the
        main menu's last byte."""
        self.seen = b""
        start = time.monotonic()
        self.send(SIGN_ON_CODE)
        return (self.read_frame(lambda seen: MAIN_MENU_SHOWN in seen) - start) * 1000

    def process(self, name, argument=None):
        """The pid of the session's process of that name (comm) and first argument; None when
        there is none. The launcher itself is left out: it bears the shell's name."""
        for pid in process_tree(self.pid)[1:]:
            argv = read_text("/proc/%d/cmdline" % pid).split("\0")
            if command_name(pid) == name and (argument is None or argv[1:2] == [argument]):
                return pid
        return None

    def end(self):
        """EXIT typed on the main menu (capitals through Caps Lock); returns the exit status."""
        return self.finish(lambda s: s.send(b"exit\r"))
