#include "kipa/session_supervisor.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

#include "base/timespec.hpp"
#include "base/unique_fd.hpp"
#include "base/write_all.hpp"
#include "hardware/video_memory.hpp"
#include "home/session.hpp"
#include "home/state_file.hpp"
#include "kipa/resident_process.hpp"
#include "processes/descendant_processes.hpp"
#include "terminal/below_page_zero.hpp"
#include "terminal/saved_terminal.hpp"
#include "terminal/terminal_mode_watch.hpp"

namespace kipa {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How long the command processor has to end after SIGHUP: it gives its running program a grace
// of 3 s and what else it started 1 s more before it kills them. Then what is left of the
// session has a second before it is killed, and the launcher waits a second more for the last.
constexpr auto kProcessorGrace = 6s;
constexpr auto kLeftGrace = 1s;
constexpr auto kKillGrace = 1s;

// The signals the launcher waits for; SIGTTOU too, so that it can take the terminal back from
// the background.
sigset_t WaitedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : {SIGCHLD, SIGTERM, SIGHUP, SIGINT, SIGUSR1, SIGTTOU}) sigaddset(&set, signal);
  return set;
}

// The signals blocked while the object lives.
class BlockedSignals {
 public:
  explicit BlockedSignals(const sigset_t& set) { ::sigprocmask(SIG_BLOCK, &set, &before_); }
  ~BlockedSignals() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  BlockedSignals(const BlockedSignals&) = delete;
  BlockedSignals& operator=(const BlockedSignals&) = delete;
  const sigset_t& before() const { return before_; }

 private:
  sigset_t before_;
};

// The controlling terminal, open while the descriptor lives.
pc::UniqueFd OpenControllingTerminal() {
  pc::UniqueFd terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!terminal.valid()) throw pc::NoTerminal("DARO needs a terminal");
  return terminal;
}

// The command processor in a process group of its own, which gets the terminal when the
// launcher has it, and the session lock, which it keeps until it ends.
pid_t StartProcessor(const SessionPrograms& programs, int terminalFd, bool takesTerminal,
                     const sigset_t& mask) {
  pc::HostProgram processor = programs.processor;
  processor.environment.push_back(std::string(pc::kSessionLockVariable) + "=" +
                                  std::to_string(programs.lockFd));
  return pc::StartHostProgram(processor, [&] {
    ::setpgid(0, 0);
    // SIGTTOU is still blocked here, so a group in the background may take the terminal.
    if (takesTerminal) ::tcsetpgrp(terminalFd, ::getpid());
    ::fcntl(programs.lockFd, F_SETFD, 0);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  });
}

// How the session came to its end.
struct SessionEnd {
  std::optional<int> status;  // the command processor's wait status, when it ended by itself
  int signal = 0;             // the signal that asked the launcher to end the session
};

class Supervisor {
 public:
  Supervisor(const SessionPrograms& programs, int terminalFd, const BlockedSignals& blocked)
      : terminalFd_(terminalFd),
        waited_(WaitedSignals()),
        takesTerminal_(::tcgetpgrp(terminalFd) == ::getpgrp()),
        resident_(programs.kipa) {
    processor_ = StartProcessor(programs, terminalFd, takesTerminal_, blocked.before());
  }

  SessionEnd Run() {
    for (;;) {
      std::optional<Clock::duration> untilRestart = resident_.UntilRestart(Clock::now());
      timespec wait = pc::ToTimespec(untilRestart.value_or(Clock::duration::zero()));
      siginfo_t info{};
      int signal = ::sigtimedwait(&waited_, &info, untilRestart ? &wait : nullptr);
      if (signal < 0) {
        resident_.RestartIfDue(Clock::now());
        continue;
      }
      if (signal == SIGCHLD) {
        if (std::optional<int> status = ReapChildren()) return {status, 0};
      } else if (signal != SIGTTOU) {
        return {std::nullopt, signal};
      }
    }
  }

  // Ends every process of the session: SIGHUP to the command processor's group, as a hung-up
  // terminal gives, and SIGTERM to the resident part. The command processor ends its job and
  // what its jobs left running. Whatever still descends from the launcher after that (all
  // of it when the command processor was killed, whose orphans come to the launcher as the
  // session's subreaper) is ended by process id, and the launcher waits for the last of them.
  void EndEverything(int reportFd) {
    if (!processorEnded_) {
      ::kill(-processor_, SIGHUP);
      ::kill(-processor_, SIGCONT);  // a stopped process takes SIGHUP only once continued
    }
    if (resident_.pid() > 0) ::kill(resident_.pid(), SIGTERM);
    ProcessorEndedBy(Clock::now() + kProcessorGrace);
    static pc::ProcessTable table;
    pc::EndDescendants(table, kLeftGrace, reportFd, "daro");
    AllEndedBy(Clock::now() + kKillGrace);
  }

  // The terminal back to the launcher's group, as it was before the session.
  void TakeTerminalBack() {
    if (takesTerminal_) ::tcsetpgrp(terminalFd_, ::getpgrp());
  }

 private:
  // Collects every child that changed state; the command processor's wait status once it has
  // ended.
  std::optional<int> ReapChildren() {
    std::optional<int> ended;
    int status = 0;
    pid_t pid;
    while ((pid = ::waitpid(-1, &status, WNOHANG | WUNTRACED)) > 0) {
      if (pid == processor_ && WIFSTOPPED(status)) {
        StopWithSession();
      } else if (pid == processor_) {
        ended = status;
        processorEnded_ = true;
      } else if (pid == resident_.pid() && !WIFSTOPPED(status)) {
        resident_.Ended(Clock::now());
      }
    }
    return ended;
  }

  // Collects ended children until the command processor and the resident part are among them
  // or the deadline has come.
  void ProcessorEndedBy(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      ReapChildren();
      if (processorEnded_ && resident_.pid() <= 0) return;
      timespec wait = pc::ToTimespec(deadline - Clock::now());
      ::sigtimedwait(&waited_, nullptr, &wait);
    }
  }

  // Collects ended children until there are none left (true) or the deadline has come.
  bool AllEndedBy(Clock::time_point deadline) {
    for (;;) {
      pid_t pid;
      while ((pid = ::waitpid(-1, nullptr, WNOHANG)) > 0) {
        if (pid == resident_.pid()) resident_.Ended(Clock::now());
      }
      if (pid < 0 && errno == ECHILD) return true;
      auto left = deadline - Clock::now();
      if (left <= Clock::duration::zero()) return false;
      timespec wait = pc::ToTimespec(left);
      ::sigtimedwait(&waited_, nullptr, &wait);
    }
  }

  // Ctrl+Z stopped the session's group: the launcher stops too, so that the shell it was
  // started from sees the session stopped; once continued, the group gets the terminal and
  // goes on. Where nobody could continue the launcher, the stop does not happen and the group
  // goes on at once.
  void StopWithSession() {
    TakeTerminalBack();
    ::raise(SIGTSTP);
    if (takesTerminal_) ::tcsetpgrp(terminalFd_, processor_);
    ::kill(-processor_, SIGCONT);
  }

  int terminalFd_;
  sigset_t waited_;
  bool takesTerminal_;
  ResidentProcess resident_;
  pid_t processor_ = -1;
  bool processorEnded_ = false;
};

std::string SignalName(int signal) {
  const char* name = ::sigabbrev_np(signal);
  return name == nullptr ? "signal " + std::to_string(signal) : std::string("SIG") + name;
}

// Where the host shell's prompt goes: below the DOS screen's last text. Without the video
// memory the cursor stays where the session left it.
std::string BelowDosScreen(const std::filesystem::path& videoFile) {
  try {
    pc::StateFile file = pc::StateFile::Open(videoFile, pc::VideoMemory::kFileSize);
    return pc::CursorBelowPageZero(pc::VideoMemory(file.bytes()));
  } catch (const std::exception&) {
    return "\r\n";
  }
}

}  // namespace

int SuperviseSession(const SessionPrograms& programs, std::ostream& err) {
  pc::UniqueFd controlling = OpenControllingTerminal();
  // Orphans of the session become the launcher's children, so that it sees them end.
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  pc::SavedTerminal terminal = pc::SavedTerminal::Save(controlling.get());
  BlockedSignals blocked(WaitedSignals());
  Supervisor supervisor(programs, controlling.get(), blocked);
  (void)pc::WriteAll(controlling.get(), pc::kSaveTitle);
  SessionEnd end = supervisor.Run();
  supervisor.EndEverything(controlling.get());
  supervisor.TakeTerminalBack();
  // What a job set and nobody put back (its command processor was killed meanwhile) ends with
  // the session, and the title is the one from before it.
  std::string modes = std::string(pc::kProgramModesOff) + std::string(pc::kRestoreTitle) +
                      BelowDosScreen(programs.videoFile);
  (void)pc::WriteAll(controlling.get(), modes);
  if (end.status && WIFEXITED(*end.status)) return WEXITSTATUS(*end.status);
  // The session's programs have put their own screens back on SIGHUP; what a job that was
  // killed left of its terminal settings is undone, and what stands on the screen stays.
  terminal.Restore(false);
  if (end.signal == SIGUSR1) return 1;  // the program that asked has said why
  if (end.signal != 0) {
    err << "daro: the session was ended by " << SignalName(end.signal) << "\n";
    return 128 + end.signal;
  }
  int signal = WTERMSIG(*end.status);
  err << "daro: the command processor ended on " << SignalName(signal) << " ("
      << ::strsignal(signal) << "); the session has ended\n";
  return 128 + signal;
}

}  // namespace kipa
