// A session under faults, started as an operator starts it (`daro` from a host shell): no job
// runs twice, no fault loops, and no process of the session outlives it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/machine_session.hpp"
#include "e2e/pty_terminal.hpp"
#include "home/machine_home.hpp"
#include "home/session.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_machine::FileContents;

// A snapshot taken from /proc: the process may have ended by the time a test uses it.
struct SessionProcess {
  int pid = 0;
  int parent = 0;
  std::string program;  // the file it runs
  std::string command;  // its arguments, joined by blanks
};

// The live processes (not zombies) whose environment names `home` as their machine home.
std::vector<SessionProcess> ProcessesOf(const std::string& home) {
  std::vector<SessionProcess> found;
  // Entries in environ end with a NUL. Including it keeps the home "/tmp/a/home" from matching a
  // process on "/tmp/a/home2".
  const std::string mark = "DARO_HOME=" + home + '\0';
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    // Children inherit the variable, so a process is still found after its parent has died and it
    // has been given another one.
    if (FileContents(entry.path() / "environ").find(mark) == std::string::npos) continue;
    std::string stat = FileContents(entry.path() / "stat");
    // The line reads like "42 (sh) S 7 ...": two places after the bracket is the state, four
    // places after it the parent. The last bracket is taken because the program's name may itself
    // hold brackets or blanks.
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 4 >= stat.size() || stat[close + 2] == 'Z') continue;
    SessionProcess process;
    process.pid = std::stoi(name);
    process.parent = std::atoi(stat.c_str() + close + 4);
    // If the link cannot be read, `program` stays empty but the process is still listed, so it
    // counts as left over.
    std::error_code error;
    process.program = fs::read_symlink(entry.path() / "exe", error).string();
    process.command = FileContents(entry.path() / "cmdline");
    std::replace(process.command.begin(), process.command.end(), '\0', ' ');
    found.push_back(process);
  }
  return found;
}

std::optional<SessionProcess> ProcessRunning(const std::string& home, const std::string& program,
                                             const std::string& command = "") {
  for (const SessionProcess& process : ProcessesOf(home)) {
    // For a script the file is its interpreter, not the script: WAIT.EXE appears under the shell
    // that runs it. The slash keeps a longer file name with the same ending from matching.
    if (process.program.ends_with("/" + program) &&
        process.command.find(command) != std::string::npos) {
      return process;
    }
  }
  return std::nullopt;
}

::testing::AssertionResult NothingOfTheSessionLeft(PtyTerminal& terminal, const std::string& home) {
  // The processes may need a moment to end, so this polls for up to WaitFor's default of ten
  // seconds and reads the terminal meanwhile. On failure the list is taken afresh and may be
  // shorter than at the last poll.
  if (terminal.WaitFor([&] { return ProcessesOf(home).empty(); })) {
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult left = ::testing::AssertionFailure() << "still running:";
  for (const SessionProcess& process : ProcessesOf(home)) {
    left << "\n  " << process.pid << " (parent " << process.parent << ") " << process.command;
  }
  return left;
}

// One session on a default home of its own, with two jobs: LOG.EXE writes its words to a log,
// WAIT.EXE waits in a program of its own (sleep) until it is ended.
class Session : public MachineSession {
 public:
  Session() : MachineSession(100) {
    WriteProgram("UTIL/LOG.EXE", "#!/bin/sh\necho \"$*\" >> '" + LogFile() + "'\n");
    WriteProgram("UTIL/WAIT.EXE", "#!/bin/sh\necho waiting\nsleep 600\n");
  }

  std::string LogFile() const { return home.path() + "/job.log"; }
  std::string Log() const { return FileContents(LogFile()); }

  ::testing::AssertionResult Start(const std::vector<std::string>& environment = {}) {
    if (!made()) return made();
    std::vector<std::string> all{"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none"};
    all.insert(all.end(), environment.begin(), environment.end());
    terminal.Start({Binary("daro")}, all);
    return ::testing::AssertionSuccess();
  }
  bool ClockShown() {
    return terminal.WaitFor([&] {
      return terminal.AltScreen() && terminal.Row(25).find("F1 \u25C4") != std::string::npos;
    });
  }
  // A new session as far as the main menu of user 1 (code ABCDE; Caps Lock is on).
  ::testing::AssertionResult StartSignedOn() {
    ::testing::AssertionResult started = Start();
    if (!started) return started;
    if (!ClockShown()) return ::testing::AssertionFailure() << "no clock\n" << terminal.Screen();
    terminal.Send("abcde");
    if (!MainMenuShown()) return ::testing::AssertionFailure() << "no menu\n" << terminal.Screen();
    return ::testing::AssertionSuccess();
  }
  // Runs LOG.EXE with `word` from the command line, and waits for the menu to come back.
  ::testing::AssertionResult RunLogJob(const std::string& word) {
    std::size_t before = Log().size();
    terminal.Send("c:\\util\\log.exe " + word + "\r");
    bool logged = terminal.WaitFor([&] { return Log().size() > before; });
    if (logged && MainMenuShown()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the job did not run\n" << terminal.Screen();
  }
  ::testing::AssertionResult StartWaitingJob() {
    terminal.Send("c:\\util\\wait.exe\r");
    if (terminal.WaitFor([&] { return ProcessRunning(home.path(), "sleep").has_value(); })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the job did not start\n" << terminal.Screen();
  }
  std::optional<SessionProcess> Shell() {
    std::optional<SessionProcess> processor = ProcessRunning(home.path(), "daro-command");
    for (const SessionProcess& process : ProcessesOf(home.path())) {
      if (processor && process.parent == processor->pid && process.program.ends_with("/daro")) {
        return process;
      }
    }
    return std::nullopt;
  }
  bool LockFree() const {
    return pc::SessionLock::TryAcquire(pc::MachineHome(home.path())).has_value();
  }
};

TEST(SessionFaultTest, AJobRunsOnceWhateverEndsTheShellAfterIt) {
  // Each signal gets a session and a home of its own, so the log starts anew.
  for (int signal : {SIGKILL, SIGABRT}) {
    SCOPED_TRACE(strsignal(signal));
    Session session;
    ASSERT_TRUE(session.StartSignedOn());
    ASSERT_TRUE(session.RunLogJob("first"));
    std::optional<SessionProcess> shell = session.Shell();
    ASSERT_TRUE(shell);
    // Taken before the kill: a shell ended by SIGKILL cannot leave the alternate screen, so its
    // old menu goes on satisfying MainMenuShown. A new pid together with a higher count shows that
    // the new shell has opened its own screen.
    int screensEntered = session.terminal.AltScreenEntries();
    ::kill(shell->pid, signal);
    // DARO comes back, and only the job released afterwards runs. The menu that counts is the
    // new one: keys typed while DARO starts are not taken.
    ASSERT_TRUE(session.terminal.WaitFor([&] {
      std::optional<SessionProcess> again = session.Shell();
      return again && again->pid != shell->pid &&
             session.terminal.AltScreenEntries() > screensEntered;
    }));
    ASSERT_TRUE(session.MainMenuShown()) << session.terminal.Screen();
    ASSERT_TRUE(session.RunLogJob("second"));
    // The whole log is compared, so a first job run again would show as a further FIRST.
    EXPECT_EQ(session.Log(), "FIRST\nSECOND\n");
    session.terminal.Send("exit\r");
    EXPECT_EQ(session.terminal.WaitForExit(), 0) << session.terminal.Screen();
    EXPECT_TRUE(NothingOfTheSessionLeft(session.terminal, session.home.path()));
  }
}

TEST(SessionFaultTest, ABatchThatCannotBeWrittenLeadsBackToDaroAndAbortEndsTheSession) {
  Session session;
  ASSERT_TRUE(session.StartSignedOn());
  ASSERT_TRUE(session.RunLogJob("first"));
  // JOBQ.BAT is written through JOBQ.$$$ beside it: a directory there makes every write fail.
  fs::create_directory(session.driveC / "QUEUE/JOBQ.$$$");
  PtyTerminal& terminal = session.terminal;
  const std::string options = "RECOVERY OPTIONS - 1=Ignore 2=Retry 3=Abort";

  terminal.Send("c:\\util\\log.exe second\r");
  ASSERT_TRUE(terminal.WaitForText(options)) << terminal.Screen();
  terminal.Send("1");  // Ignore: the run ends without a new batch
  ASSERT_TRUE(
      terminal.WaitFor([&] { return terminal.Screen().find(options) == std::string::npos; }));
  ASSERT_TRUE(session.MainMenuShown()) << terminal.Screen();

  terminal.Send("c:\\util\\log.exe third\r");
  ASSERT_TRUE(terminal.WaitForText(options)) << terminal.Screen();
  terminal.Send("3");  // Abort: no job runs, and the session ends
  EXPECT_EQ(terminal.WaitForExit(), 1) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("JOBQ.BAT was not written; the session ends."),
            std::string::npos)
      << terminal.Screen();
  EXPECT_EQ(session.Log(), "FIRST\n");
  EXPECT_TRUE(NothingOfTheSessionLeft(terminal, session.home.path()));
  EXPECT_TRUE(session.LockFree());
}

TEST(SessionFaultTest, EndingTheLauncherEndsEveryProcessOfTheSession) {
  // SIGKILL leaves the launcher no chance to clean up, so the other processes must end without its
  // help.
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal));
    Session session;
    ASSERT_TRUE(session.StartSignedOn());
    ASSERT_TRUE(session.StartWaitingJob());
    ::kill(session.terminal.pid(), signal);
    // Only the launcher is signalled, not its process group. WaitForExit gives 143 for SIGTERM
    // whether the launcher died of the signal or exited with that number.
    EXPECT_EQ(session.terminal.WaitForExit(), 128 + signal) << session.terminal.Screen();
    EXPECT_TRUE(NothingOfTheSessionLeft(session.terminal, session.home.path()));
    EXPECT_TRUE(session.LockFree());
  }
}

// A job stopped in the middle (a program of it stopped itself) is hung up as a running one is
// when the session is ended: it is continued to take the SIGHUP, and saves what it would. The
// job's shell outlives the hang-up, so that its stopped program's group is not orphaned.
TEST(SessionFaultTest, AStoppedJobIsHungUpWhenTheSessionIsEnded) {
  Session session;
  session.WriteProgram("UTIL/STOPPED.EXE", "#!/bin/sh\ntrap : HUP\nsh -c \"trap 'echo saved >> " +
                                               session.LogFile() +
                                               "; exit' HUP; kill -STOP \\$\\$; sleep 324\"\n");
  const std::string& home = session.home.path();
  ASSERT_TRUE(session.StartSignedOn());
  session.terminal.Send("c:\\util\\stopped.exe\r");
  ASSERT_TRUE(session.terminal.WaitFor([&] {
    for (const SessionProcess& process : ProcessesOf(home)) {
      if (process.command.find("kill -STOP") == std::string::npos) continue;
      return FileContents("/proc/" + std::to_string(process.pid) + "/stat").find(") T ") !=
             std::string::npos;
    }
    return false;
  })) << session.terminal.Screen();
  ::kill(session.terminal.pid(), SIGTERM);
  EXPECT_EQ(session.terminal.WaitForExit(), 128 + SIGTERM) << session.terminal.Screen();
  EXPECT_TRUE(NothingOfTheSessionLeft(session.terminal, home));
  EXPECT_EQ(session.Log(), "saved\n");
}

// What a job leaves running ends with the session, however the session ends: a daemon in a
// session of its own, and a job that ignores SIGHUP.
TEST(SessionFaultTest, NothingAJobStartedOutlivesTheSession) {
  enum class Ending { kExit, kTerminate, kKill, kHangup };
  for (Ending ending : {Ending::kExit, Ending::kTerminate, Ending::kKill, Ending::kHangup}) {
    SCOPED_TRACE(static_cast<int>(ending));
    Session session;
    // The job ends once its daemon has a session of its own: ended before that (a loaded
    // machine), the daemon would still be in the job's session and be hung up with it.
    session.WriteProgram("UTIL/DAEMON.EXE",
                         "#!/bin/sh\nsetsid sh -c 'exec sleep 321' &\n"
                         "while [ \"$(cut -d' ' -f6 /proc/$!/stat)\" = "
                         "\"$(cut -d' ' -f6 /proc/$$/stat)\" ]; do sleep 0.01; done\n");
    session.WriteProgram("UTIL/DEAF.EXE", "#!/bin/sh\ntrap '' HUP\necho deaf\nexec sleep 322\n");
    PtyTerminal& terminal = session.terminal;
    const std::string& home = session.home.path();
    ASSERT_TRUE(session.StartSignedOn());
    terminal.Send("c:\\util\\daemon.exe\r");
    ASSERT_TRUE(terminal.WaitFor([&] { return ProcessRunning(home, "sleep", "321").has_value(); }));
    ASSERT_TRUE(session.MainMenuShown()) << terminal.Screen();
    if (ending == Ending::kExit) {
      terminal.Send("exit\r");
    } else {
      terminal.Send("c:\\util\\deaf.exe\r");
      ASSERT_TRUE(
          terminal.WaitFor([&] { return ProcessRunning(home, "sleep", "322").has_value(); }));
      if (ending == Ending::kHangup) {
        terminal.Hangup();
      } else {
        ::kill(terminal.pid(), ending == Ending::kKill ? SIGKILL : SIGTERM);
      }
    }
    EXPECT_TRUE(terminal.WaitForExit()) << terminal.Screen();
    EXPECT_TRUE(NothingOfTheSessionLeft(terminal, home));
    EXPECT_TRUE(session.LockFree());
    // What had to be ended is named, where somebody is left to read it.
    if (ending != Ending::kHangup) {
      EXPECT_NE(terminal.Screen().find("ended process"), std::string::npos) << terminal.Screen();
    }
  }
}

// A job that sets terminal modes and leaves them so: the shell after it finds the terminal as it
// runs with, and the terminal is as it was when the session ends, by EXIT or by a signal.
TEST(SessionFaultTest, AJobsTerminalModesEndWithIt) {
  for (bool signalled : {false, true}) {
    SCOPED_TRACE(signalled ? "SIGTERM" : "EXIT");
    Session session;
    session.WriteProgram(
        "UTIL/MODES.EXE",
        "#!/bin/sh\nprintf '\\033]0;PWNED\\007\\033[?1049h\\033[?25l\\033[?1000h'\n" +
            std::string(signalled ? "exec sleep 600\n" : ""));
    PtyTerminal& terminal = session.terminal;
    terminal.Display("\x1b]2;before\x07");
    ASSERT_TRUE(session.StartSignedOn());
    bool cursorOnTheMenu = terminal.CursorVisible();
    int screensEntered = terminal.AltScreenEntries();
    terminal.Send("c:\\util\\modes.exe\r");
    if (signalled) {
      ASSERT_TRUE(terminal.WaitFor([&] { return terminal.ReportsMouse(); }));
      ::kill(terminal.pid(), SIGTERM);
    } else {
      // The job's alternate screen, then the shell's again.
      ASSERT_TRUE(
          terminal.WaitFor([&] { return terminal.AltScreenEntries() >= screensEntered + 2; }));
      ASSERT_TRUE(session.MainMenuShown()) << terminal.Screen();
      EXPECT_FALSE(terminal.ReportsMouse());
      EXPECT_EQ(terminal.CursorVisible(), cursorOnTheMenu);
      EXPECT_EQ(terminal.Title(), "before");
      terminal.Send("exit\r");
    }
    EXPECT_TRUE(terminal.WaitForExit()) << terminal.Screen();
    EXPECT_FALSE(terminal.ReportsMouse());
    EXPECT_TRUE(terminal.CursorVisible());
    EXPECT_FALSE(terminal.AltScreen());
    EXPECT_EQ(terminal.Title(), "before");
  }
}

TEST(SessionFaultTest, AKilledCommandProcessorTakesItsJobWithIt) {
  Session session;
  ASSERT_TRUE(session.StartSignedOn());
  // With a job running, the check for leftovers covers the processes below the command processor
  // too.
  ASSERT_TRUE(session.StartWaitingJob());
  std::optional<SessionProcess> processor = ProcessRunning(session.home.path(), "daro-command");
  ASSERT_TRUE(processor);
  ::kill(processor->pid, SIGKILL);
  // 137, as SIGKILL is 9: the launcher passes on how the command processor ended.
  EXPECT_EQ(session.terminal.WaitForExit(), 128 + SIGKILL);
  EXPECT_NE(session.terminal.Screen().find("the command processor ended on SIGKILL"),
            std::string::npos)
      << session.terminal.Screen();
  EXPECT_TRUE(NothingOfTheSessionLeft(session.terminal, session.home.path()));
}

TEST(SessionFaultTest, AKilledResidentPartIsStartedAgain) {
  Session session;
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.ClockShown()) << session.terminal.Screen();
  // The arguments are compared too, because kipa also runs other commands, such as init. No
  // sign-on is needed: the resident part is there by the time the clock shows.
  std::optional<SessionProcess> resident =
      ProcessRunning(session.home.path(), "kipa", "kipa resident");
  ASSERT_TRUE(resident);
  ::kill(resident->pid, SIGKILL);
  EXPECT_TRUE(session.terminal.WaitFor([&] {
    std::optional<SessionProcess> again =
        ProcessRunning(session.home.path(), "kipa", "kipa resident");
    // The killed process may still be listed for a moment, so a different pid is required.
    return again && again->pid != resident->pid;
  }));
}

TEST(SessionFaultTest, AShellThatEndsAtOnceEndsTheSessionAfterAFewTries) {
  Session session;
  // Replaces the shell's program file after the home is made and before the session starts, so
  // each start of the shell ends at once.
  session.WriteProgram("DARO/DARO.EXE", "#!/bin/sh\necho 'the shell is broken' >&2\nexit 1\n");
  ASSERT_TRUE(session.Start());
  EXPECT_EQ(session.terminal.WaitForExit(), 1) << session.terminal.Screen();
  std::string screen = session.terminal.Screen();
  EXPECT_NE(screen.find("the shell is broken"), std::string::npos) << screen;
  EXPECT_NE(screen.find("DARO has ended at once 3 times in a row"), std::string::npos) << screen;
  EXPECT_TRUE(NothingOfTheSessionLeft(session.terminal, session.home.path()));
}

// Refused before anything is made or started, with one line saying what is needed.
TEST(SessionFaultTest, WithoutAUsableTerminalNoSessionStarts) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    bool detached;  // started with no controlling terminal, as from cron
    const char* says;
  };
  const Case cases[] = {
      {"no terminal", {}, true, "DARO needs a terminal"},
      {"TERM unset", {"TERM"}, false, "TERM is not set"},
      {"TERM=dumb", {"TERM=dumb"}, false, "TERM=dumb cannot place the cursor"},
      {"an unknown type", {"TERM=no-such-terminal"}, false, "is not known here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryHome home;  // not made: a session would make it
    PtyTerminal terminal;
    std::vector<std::string> environment{"DARO_HOME=" + home.path(), "DARO_SESSION"};
    // The case's entries come last and so act on the TERM that Start sets: a bare TERM removes it.
    environment.insert(environment.end(), c.environment.begin(), c.environment.end());
    if (c.detached) {
      // setsid gives DARO a session without a controlling terminal, while its output still reaches
      // this one and can be read. The child of forkpty leads its process group, so setsid forks;
      // -w makes it wait and hand on the exit status.
      terminal.Start({"/bin/sh", "-c", "exec setsid -w " + Binary("daro") + " </dev/null"},
                     environment);
    } else {
      terminal.Start({Binary("daro")}, environment);
    }
    EXPECT_EQ(terminal.WaitForExit(), 1);
    EXPECT_NE(terminal.Screen().find(c.says), std::string::npos) << terminal.Screen();
    // The home's path did not exist before, so its absence shows that the refusal came before
    // anything was made there.
    EXPECT_FALSE(fs::exists(home.path()));
  }
}

TEST(SessionFaultTest, TheMenuEditorEndsBackOnTheMainMenu) {
  Session session;
  ASSERT_TRUE(session.StartSignedOn());
  PtyTerminal& terminal = session.terminal;
  terminal.Send("\x1b[20;5~");  // Ctrl+F9
  ASSERT_TRUE(terminal.WaitForText("Enter Selection:")) << terminal.Screen();
  terminal.Send("\x1b[21~");  // F10
  ASSERT_TRUE(session.MainMenuShown()) << terminal.Screen();
  // A job run from here shows that the menu takes input again, not merely that it is drawn.
  ASSERT_TRUE(session.RunLogJob("after"));
  terminal.Send("exit\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
}

}  // namespace
}  // namespace e2e
