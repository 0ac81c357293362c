/*
 * Programs are run on a pseudo-terminal of their own while a second one plays the user's real
 * terminal: the test types on its master, and the run reads keys from its slave. Output reaches a
 * callback piece by piece, which collects it and may type in answer, so keys are timed by what the
 * program has printed and not by delays. The tests then check the output, the reported end and
 * whether the real terminal has its earlier settings back.
 */
#include "processes/pseudo_terminal_run.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "base/write_all.hpp"
#include "processes/pseudo_terminal.hpp"
#include "support/temporary_directory.hpp"
#include "terminal/saved_terminal.hpp"

namespace pc {
namespace {

using namespace std::chrono_literals;

HostProgram Shell(const std::string& script) {
  return {"/bin/sh", {"sh", "-c", script}, {}, "/"};
}

// Compares field by field, as the structure may hold padding whose bytes mean nothing.
bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// The "real terminal" of a test is a pseudo-terminal too: the keyboard side is its master, the
// side the run reads keys from its slave.
class PseudoTerminalRunTest : public testing::Test {
 protected:
  // Remembers the settings before any run, as the reference for ExpectSettingsAsBefore.
  PseudoTerminalRunTest() : real_(OpenPseudoTerminal(nullptr, 25, 80)) {
    ::tcgetattr(terminal(), &before_);
  }
  int terminal() const { return real_.slave.get(); }
  int keyboard() const { return real_.master.get(); }
  void Type(std::string_view keys) { ASSERT_TRUE(WriteAll(keyboard(), keys)); }

  // Runs the program; `onOutput` sees all output so far after each piece, as a person watching
  // the screen would, and may type.
  ProgramEnd Run(const HostProgram& program,
                 const std::function<void(const std::string&)>& onOutput = {}) {
    return RunOnPseudoTerminal(program, terminal(), [&](std::string_view bytes) {
      output_ += bytes;
      if (onOutput) onOutput(output_);
    });
  }
  // Types `keys` once the output holds `cue`.
  std::function<void(const std::string&)> TypeAfter(const std::string& cue,
                                                    const std::string& keys) {
    // The callback gets the whole output again after each piece, so the cue would be found
    // repeatedly; the flag, kept inside the mutable lambda, makes it type once.
    return [this, cue, keys, typed = false](const std::string& output) mutable {
      if (typed || output.find(cue) == std::string::npos) return;
      typed = true;
      Type(keys);
    };
  }
  void ExpectSettingsAsBefore() {
    termios after{};
    ASSERT_EQ(::tcgetattr(terminal(), &after), 0);
    EXPECT_TRUE(SameSettings(before_, after));
  }

  PseudoTerminal real_;
  termios before_{};
  std::string output_;
};

TEST_F(PseudoTerminalRunTest, OutputArrivesWholeUpToTheLastBytes) {
  // 300000 bytes are far more than a terminal buffers, so the run has to keep reading while the
  // program writes, and END shows that the tail is not lost.
  ProgramEnd end = Run(Shell("head -c 300000 /dev/zero | tr '\\0' x; printf END"));
  EXPECT_EQ(end.exitStatus, 0);
  EXPECT_FALSE(end.signal);
  EXPECT_EQ(output_, std::string(300000, 'x') + "END");
  ExpectSettingsAsBefore();
  // A program that ends at once, a few times: its last bytes may come after its end is seen.
  for (int run = 0; run < 20; ++run) {
    output_.clear();
    Run({"/bin/echo", {"echo", "last"}, {}, "/"});
    // The terminal turns the newline of echo into carriage return and newline.
    EXPECT_EQ(output_, "last\r\n");
  }
}

TEST_F(PseudoTerminalRunTest, TheProgramHasATerminalOf80By25OfItsOwnAndNoOtherOfItsEnds) {
  // The script prints the name and size of its terminal and a line sent through /dev/tty, then
  // where each of its open descriptors points.
  ProgramEnd end =
      Run(Shell("tty; stty size; echo via-controlling-terminal > /dev/tty;"
                "for f in /proc/$$/fd/*; do echo \"fd ${f##*/} $(readlink $f)\"; done"));
  EXPECT_EQ(end.exitStatus, 0);
  std::istringstream lines(output_);
  std::string name, size, controlling;
  std::getline(lines, name);
  std::getline(lines, size);
  std::getline(lines, controlling);
  name = name.substr(0, name.find('\r'));
  EXPECT_EQ(name.rfind("/dev/pts/", 0), 0u) << name;
  EXPECT_EQ(size, "25 80\r");
  EXPECT_EQ(controlling, "via-controlling-terminal\r");
  for (std::string line; std::getline(lines, line);) {
    // Descriptors 0, 1 and 2 must be the program's terminal. Others may exist, but none may be a
    // master or a further copy of that terminal.
    bool standard =
        line.rfind("fd 0 ", 0) == 0 || line.rfind("fd 1 ", 0) == 0 || line.rfind("fd 2 ", 0) == 0;
    if (standard) {
      // The first 5 characters are the prefix, such as "fd 0 ", and the name must follow.
      EXPECT_EQ(line, line.substr(0, 5) + name + "\r");
    } else {
      EXPECT_EQ(line.find("ptmx"), std::string::npos) << line;
      EXPECT_EQ(line.find(name), std::string::npos) << line;
    }
  }
}

TEST_F(PseudoTerminalRunTest, KeysReachTheProgramAndAHungUpTerminalEndsOnlyThem) {
  auto typeThenHangUp =
      [this, typing = TypeAfter("ready", "hello\r")](const std::string& output) mutable {
        typing(output);
        // Closing the master hangs up the real terminal in mid-run. The program prints "still" 0.2
        // s later, which must yet arrive, along with its status 4.
        if (output.find("got hello") != std::string::npos) real_.master.Reset();
      };
  ProgramEnd end =
      Run(Shell("echo ready; read line; echo \"got $line\"; sleep 0.2; echo still; exit 4"),
          typeThenHangUp);
  EXPECT_EQ(end.exitStatus, 4);
  EXPECT_NE(output_.find("got hello\r\n"), std::string::npos) << output_;
  EXPECT_NE(output_.find("still"), std::string::npos) << output_;
}

TEST_F(PseudoTerminalRunTest, CtrlCIsTheProgramsInterruptAndTheScreenIsMadeNormal) {
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  // Byte 3 is Ctrl+C. It must reach the program as SIGINT from its own terminal, and not interrupt
  // this process.
  ProgramEnd end = Run(Shell("echo ready; read line"), TypeAfter("ready", "\x03"));
  EXPECT_EQ(end.signal, SIGINT);
  EXPECT_EQ(end.exitStatus, 128 + SIGINT);
  std::string normal = NormalScreenSequence();
  ASSERT_GE(output_.size(), normal.size());
  // The sequence must be the very last output, after whatever the interrupted program left on the
  // screen.
  EXPECT_EQ(output_.substr(output_.size() - normal.size()), normal);
  ExpectSettingsAsBefore();
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(PseudoTerminalRunTest, TheEndIsTheProgramsExitStatusOrSignal) {
  struct Case {
    std::string script;
    int exitStatus;
    std::optional<int> signal;
  };
  // A signal n gives 128 + n: 143 for SIGTERM, 137 for SIGKILL. The last script also leaves its
  // own terminal raw, which must not show in the real one.
  for (const Case& c : {Case{"exit 7", 7, std::nullopt}, Case{"exit 0", 0, std::nullopt},
                        Case{"kill -TERM $$", 128 + SIGTERM, SIGTERM},
                        Case{"stty raw -echo; kill -KILL $$", 128 + SIGKILL, SIGKILL}}) {
    ProgramEnd end = Run(Shell(c.script));
    EXPECT_EQ(end.exitStatus, c.exitStatus) << c.script;
    EXPECT_EQ(end.signal, c.signal) << c.script;
    ExpectSettingsAsBefore();
  }
  // A failed start leaves by exception, and the settings must be restored on that path too.
  EXPECT_THROW(Run({"/nonexistent/program", {"program"}, {}, "/"}), CannotExecute);
  ExpectSettingsAsBefore();
}

TEST_F(PseudoTerminalRunTest, RedirectionsWinOverTheTerminal) {
  testing_machine::TemporaryDirectory temporary;
  std::filesystem::path in = temporary.path() / "in", out = temporary.path() / "out";
  std::ofstream(in) << "from-file\n";
  UniqueFd input(::open(in.c_str(), O_RDONLY | O_CLOEXEC));
  UniqueFd output(::open(out.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
  HostProgram program = Shell("read line; echo \"out $line\"; echo on-screen >&2");
  // The program gets bare descriptor numbers; input and output keep them open until the test ends.
  // Standard error is not redirected, so just that line reaches the screen.
  program.inputFd = input.get();
  program.outputFd = output.get();
  EXPECT_EQ(Run(program).exitStatus, 0);
  EXPECT_EQ(output_, "on-screen\r\n");
  std::string written;
  std::getline(std::ifstream(out), written);
  EXPECT_EQ(written, "out from-file");
}

TEST_F(PseudoTerminalRunTest, AProcessLeftBehindHoldingTheTerminalDoesNotHoldTheRun) {
  auto start = std::chrono::steady_clock::now();
  // The background process ignores the hang-up and keeps the terminal open, so waiting for the end
  // of output would last as long as its sleep. Because of exec, $! is the number of the sleep
  // itself, which is killed below.
  ProgramEnd end = Run(Shell("(trap '' HUP; exec sleep 60) & echo \"left $!\""));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);  // not the minute of the sleep
  EXPECT_EQ(end.exitStatus, 0);
  pid_t left = 0;
  // Skips the 5 characters of "left " to read the process number; it stays 0 if none is found.
  std::istringstream(output_.substr(output_.find("left ") + 5)) >> left;
  ASSERT_GT(left, 0) << output_;
  ::kill(left, SIGKILL);
}

// The status of `pid` once it changes as `options` ask (WUNTRACED for a stop), or nothing after
// a generous wait.
std::optional<int> WaitForChange(pid_t pid, int options) {
  for (auto deadline = std::chrono::steady_clock::now() + 30s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
    int status = 0;
    // WNOHANG returns at once when nothing has changed, so the loop can poll every 10 ms and give
    // up after 30 s.
    if (::waitpid(pid, &status, WNOHANG | options) == pid) return status;
  }
  return std::nullopt;
}

TEST_F(PseudoTerminalRunTest, CtrlZStopsTheCallerWithTheProgramUntilBothAreContinued) {
  // The caller is a process of its own, in a group of its own, that this test sees stop.
  pid_t caller = ::fork();
  ASSERT_GE(caller, 0);
  // The child has copies of the fixture and its descriptors, so both processes share one real
  // terminal. Its output_ is its own, however, and the verdict comes back as an exit status.
  if (caller == 0) {
    ::setpgid(0, 0);
    ProgramEnd end =
        Run(Shell("echo ready; read line; echo \"got $line\""), TypeAfter("ready", "\x1a"));
    bool whole = output_.find("got again") != std::string::npos;
    ::_exit(end.exitStatus == 0 && !end.signal && whole ? 0 : 1);
  }
  std::optional<int> stopped = WaitForChange(caller, WUNTRACED);
  // A caller that never stopped is killed and collected before the assertion leaves the test.
  if (!stopped) {
    ::kill(caller, SIGKILL);
    ::waitpid(caller, nullptr, 0);
  }
  ASSERT_TRUE(stopped && WIFSTOPPED(*stopped));
  ExpectSettingsAsBefore();  // the shell's own while the caller is stopped
  ::kill(caller, SIGCONT);
  // Typed by the parent, as the child's callback types just once. The program's pending read takes
  // it and prints "got again".
  Type("again\r");
  std::optional<int> ended = WaitForChange(caller, 0);
  if (!ended) ::kill(caller, SIGKILL);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0);
  ExpectSettingsAsBefore();
}

}  // namespace
}  // namespace pc
