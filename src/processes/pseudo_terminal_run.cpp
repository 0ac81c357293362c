#include "processes/pseudo_terminal_run.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <system_error>

#include "base/timespec.hpp"
#include "base/write_all.hpp"
#include "processes/internal/child_signal_wait.hpp"
#include "processes/internal/ignored_interrupts.hpp"
#include "processes/internal/session_leader.hpp"
#include "processes/pseudo_terminal.hpp"
#include "terminal/saved_terminal.hpp"
#include "terminal/scoped_terminal_mode.hpp"

namespace pc {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr unsigned short kRows = 25;
constexpr unsigned short kColumns = 80;
constexpr std::size_t kReadSize = 64 * 1024;
// Output passed on in one piece: larger ones, written to the terminal at once, kept the
// program waiting longer for room in its own terminal and made the whole run slower.
constexpr std::size_t kOutputPiece = 16 * 1024;
// Keys the program has not taken yet; beyond, the real terminal is not read until it does.
constexpr std::size_t kMostPendingKeys = 64 * 1024;
// After the program's end its last output is read until nobody holds its terminal any more. A
// process it left behind may hold it for ever: then the reading ends once nothing has come for
// the grace, or at the limit. The program's own last output lies in the terminal's buffer
// already and takes no time.
constexpr auto kLastOutputGrace = 100ms;
constexpr auto kLastOutputLimit = 1s;

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

void RawMode(termios& mode) {
  ::cfmakeraw(&mode);
}

// The bytes between the real terminal and the program's pseudo-terminal.
class Relay {
 public:
  Relay(int master, int terminal, const std::function<void(std::string_view)>& screenOutput)
      : master_(master),
        terminal_(terminal),
        terminalOpen_(terminal >= 0),
        screenOutput_(screenOutput),
        buffer_(kReadSize, '\0') {}

  // Waits for output, keys, room for keys, or the child's change (SIGCHLD, open in
  // `waitMask`), and passes on what came.
  void PassNext(const sigset_t& waitMask) {
    std::array<pollfd, 2> fds{};
    nfds_t count = 0;
    if (masterOpen_) {
      short events = keys_.empty() ? POLLIN : POLLIN | POLLOUT;
      fds[count++] = {master_, events, 0};
    }
    if (terminalOpen_ && keys_.size() < kMostPendingKeys) fds[count++] = {terminal_, POLLIN, 0};
    if (::ppoll(fds.data(), count, nullptr, &waitMask) < 0) {
      if (errno == EINTR) return;
      ThrowSystemError("ppoll");
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == terminal_) {
        ReadKeys();
        continue;
      }
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ReadOutput();
      if (fds[i].revents & POLLOUT) WriteKeys();
    }
  }

  // After the program's end: its output left in the terminal.
  void PassLastOutput() {
    Clock::time_point limit = Clock::now() + kLastOutputLimit;
    while (masterOpen_ && Clock::now() < limit) {
      pollfd fd{master_, POLLIN, 0};
      timespec grace = ToTimespec(kLastOutputGrace);
      int ready = ::ppoll(&fd, 1, &grace, nullptr);
      if (ready == 0) return;
      if (ready < 0 && errno != EINTR) ThrowSystemError("ppoll");
      if (ready > 0) ReadOutput();
    }
  }

 private:
  // A pseudo-terminal hands over 4 KB at a time at most: what lies ready behind them is passed
  // on with them, up to kOutputPiece, so that the screen is written and interpreted in fewer,
  // larger pieces (which leave more lines that scroll off unseen to be left out).
  void ReadOutput() {
    std::size_t length = 0;
    while (length < kOutputPiece) {
      ssize_t n = ::read(master_, buffer_.data() + length, buffer_.size() - length);
      if (n > 0) {
        length += static_cast<std::size_t>(n);
      } else {
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          masterOpen_ = false;  // EIO: no process holds the program's terminal any more
          keys_.clear();
        }
        break;
      }
    }
    if (length > 0) screenOutput_(std::string_view(buffer_.data(), length));
  }

  // A terminal that has hung up gives no more keys; the run goes on without them.
  void ReadKeys() {
    ssize_t n = ::read(terminal_, buffer_.data(), buffer_.size());
    if (n > 0) {
      if (masterOpen_) keys_.append(buffer_.data(), static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      terminalOpen_ = false;
    }
  }

  // The master does not block: a program that reads nothing leaves the keys here.
  void WriteKeys() {
    ssize_t n = ::write(master_, keys_.data(), keys_.size());
    if (n > 0) {
      keys_.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      keys_.clear();
    }
  }

  int master_;
  int terminal_;
  bool masterOpen_ = true;
  bool terminalOpen_;
  const std::function<void(std::string_view)>& screenOutput_;
  std::string buffer_;
  std::string keys_;
};

// The session leader started for the program, ended and collected should the run end early
// (an exception): its end hangs up the terminal, which ends the program.
class StartedLeader {
 public:
  explicit StartedLeader(pid_t pid) : pid_(pid), waited_(pid) {}
  ~StartedLeader() {
    if (collected_) return;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  StartedLeader(const StartedLeader&) = delete;
  StartedLeader& operator=(const StartedLeader&) = delete;

  pid_t pid() const { return pid_; }
  // The leader's stop or end since the last look, without waiting; nothing when there is none.
  std::optional<int> Change() {
    int status = 0;
    pid_t changed = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
    if (changed < 0 && errno != EINTR) ThrowSystemError("waitpid");
    if (changed <= 0) return std::nullopt;
    if (!WIFSTOPPED(status)) collected_ = true;
    return status;
  }

 private:
  pid_t pid_;
  WaitedChild waited_;
  bool collected_ = false;
};

std::atomic<int> runningMaster{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Names the master of the pseudo-terminal of the program being run while the object lives.
class RunningMaster {
 public:
  explicit RunningMaster(int master) { runningMaster = master; }
  ~RunningMaster() { runningMaster = -1; }
  RunningMaster(const RunningMaster&) = delete;
  RunningMaster& operator=(const RunningMaster&) = delete;
};

// The program stopped (Ctrl+Z): the real terminal as it was before the run, and the caller's
// process group stops too, so that the shell it came from has the terminal. Once continued (or
// at once, where no stop is possible), the terminal is raw again and the program goes on.
void StopWithProgram(std::optional<ScopedTerminalMode>& raw, int terminalFd, pid_t leader) {
  raw.reset();
  ::kill(0, SIGTSTP);
  raw.emplace(terminalFd, RawMode);
  ::kill(-leader, SIGCONT);
}

}  // namespace

ProgramEnd RunOnPseudoTerminal(const HostProgram& program, int terminalFd,
                               const std::function<void(std::string_view)>& screenOutput) {
  termios settings{};
  bool isTerminal = terminalFd >= 0 && ::tcgetattr(terminalFd, &settings) == 0;
  PseudoTerminal pty = OpenPseudoTerminal(isTerminal ? &settings : nullptr, kRows, kColumns);
  IgnoredInterrupts ignored;
  ChildSignalWait childSignal;
  std::optional<ScopedTerminalMode> raw(std::in_place, terminalFd, RawMode);
  int slave = pty.slave.get();
  const sigset_t& programMask = childSignal.maskBefore();
  StartedLeader leader(
      StartLedHostProgram(program, [slave, &programMask](const auto& becomeProgram) {
        LeadSessionOnTerminal(slave, programMask, becomeProgram);
      }));
  // From here the program holds its terminal alone, so the master reports when it has gone.
  pty.slave.Reset();
  Relay relay(pty.master.get(), isTerminal ? terminalFd : -1, screenOutput);
  RunningMaster running(pty.master.get());
  std::optional<ProgramEnd> end;
  while (!end) {
    relay.PassNext(childSignal.waitMask());
    if (!childSignal.TakeChildSignal()) continue;
    if (std::optional<int> status = leader.Change()) {
      if (WIFSTOPPED(*status)) {
        StopWithProgram(raw, terminalFd, leader.pid());
      } else {
        end = EndFromWaitStatus(*status);
      }
    }
  }
  relay.PassLastOutput();
  raw.reset();
  if (end->signal) screenOutput(NormalScreenSequence());
  return *end;
}

pid_t RunningPseudoTerminalGroup() {
  int master = runningMaster.load();
  if (master < 0) return 0;
  pid_t group = ::tcgetpgrp(master);
  return group > 0 ? group : 0;
}

void PassOnPendingOutput(int terminalFd) {
  int master = runningMaster.load();
  if (master < 0) return;
  char buffer[4096];
  ssize_t n;
  // The master does not block: the loop ends once nothing is left.
  while ((n = ::read(master, buffer, sizeof buffer)) > 0) {
    if (!WriteAll(terminalFd, std::string_view(buffer, static_cast<std::size_t>(n)))) return;
  }
}

}  // namespace pc
