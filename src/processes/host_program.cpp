#include "processes/host_program.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

#include "processes/internal/ignored_interrupts.hpp"
#include "terminal/saved_terminal.hpp"

namespace pc {
namespace {

std::atomic<pid_t> runningChild{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// A child sharing the caller's memory must not run the caller's signal handlers, which would
// change that memory: each caught signal gets its default action, as it would at the execve.
void DefaultCaughtSignals() {
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction action {};
    if (::sigaction(signal, nullptr, &action) != 0) continue;
    if (action.sa_handler == SIG_DFL || action.sa_handler == SIG_IGN) continue;
    action.sa_handler = SIG_DFL;
    action.sa_flags = 0;
    ::sigaction(signal, &action, nullptr);
  }
}

// The program in place of the child: execve, or its errno value written to `report`.
[[noreturn]] void BecomeProgram(const HostProgram& program, char* const* argv, char* const* envp,
                                int report) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(SIGINT, &standard, nullptr);
  sigaction(SIGQUIT, &standard, nullptr);
  bool ready = (program.inputFd < 0 || ::dup2(program.inputFd, STDIN_FILENO) >= 0) &&
               (program.outputFd < 0 || ::dup2(program.outputFd, STDOUT_FILENO) >= 0) &&
               ::chdir(program.workingDirectory.c_str()) == 0;
  if (ready) ::execve(program.file.c_str(), argv, envp);
  int error = errno;
  [[maybe_unused]] ssize_t written = ::write(report, &error, sizeof error);
  ::_exit(127);
}

// What the child does before it becomes the program: `prepare`, or `leader` (then the child
// leads the program's session and the program is a child of its own).
struct ChildStart {
  const HostProgram& program;
  const std::function<void()>* prepare = nullptr;
  const SessionLeader* leader = nullptr;
};

// In the child between fork and execve: async-signal-safe calls only. `callerMask` is the
// caller's signal mask from before the start, which the child takes again.
[[noreturn]] void StartInChild(const ChildStart& start, char* const* argv, char* const* envp,
                               int report, pid_t parent, const sigset_t& callerMask) {
  DefaultCaughtSignals();
  ::sigprocmask(SIG_SETMASK, &callerMask, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGHUP);  // kept across execve
  if (::getppid() != parent) ::_exit(129);
  if (start.leader != nullptr) {
    (*start.leader)([&] { BecomeProgram(start.program, argv, envp, report); });
    ::_exit(127);
  }
  if (start.prepare != nullptr && *start.prepare) (*start.prepare)();
  BecomeProgram(start.program, argv, envp, report);
}

int WaitStatus(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
  }
  return status;
}

// The errno value the child reported, or 0 when execve succeeded (the pipe closed on exec).
int StartFailure(int report) {
  int error = 0;
  ssize_t n;
  do {
    n = ::read(report, &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  return n == sizeof error ? error : 0;
}

// Starts the child as `start` says, sharing the caller's memory unless it leads a session.
pid_t StartChild(const ChildStart& start) {
  std::vector<char*> argv = Pointers(start.program.arguments);
  std::vector<char*> envp = Pointers(start.program.environment);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  pid_t parent = ::getpid();
  // No signal reaches the child before it has put every handler back to its default.
  sigset_t all;
  sigset_t callerMask;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &callerMask);
  pid_t child = start.leader == nullptr ? ::vfork() : ::fork();
  if (child == 0) StartInChild(start, argv.data(), envp.data(), report[1], parent, callerMask);
  int forkError = errno;
  ::sigprocmask(SIG_SETMASK, &callerMask, nullptr);
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    throw std::system_error(forkError, std::generic_category(), "fork");
  }
  int failure = StartFailure(report[0]);
  ::close(report[0]);
  if (failure != 0) {
    WaitStatus(child);
    throw CannotExecute(failure, std::strerror(failure));
  }
  return child;
}

}  // namespace

pid_t StartHostProgram(const HostProgram& program, const std::function<void()>& prepare) {
  return StartChild({program, &prepare, nullptr});
}

pid_t StartLedHostProgram(const HostProgram& program, const SessionLeader& leader) {
  return StartChild({program, nullptr, &leader});
}

ProgramEnd RunHostProgram(const HostProgram& program) {
  SavedTerminal terminal = SavedTerminal::Save(program.terminalFd);
  IgnoredInterrupts ignored;
  pid_t child = StartHostProgram(program);
  WaitedChild waited(child);
  ProgramEnd end = EndFromWaitStatus(WaitStatus(child));
  if (end.signal) terminal.Restore();
  return end;
}

pid_t RunningHostProgram() {
  return runningChild.load();
}

WaitedChild::WaitedChild(pid_t child) {
  runningChild = child;
}

WaitedChild::~WaitedChild() {
  runningChild = 0;
}

ProgramEnd EndFromWaitStatus(int status) {
  if (WIFSIGNALED(status)) return {128 + WTERMSIG(status), WTERMSIG(status)};
  return {WEXITSTATUS(status), std::nullopt};
}

}  // namespace pc
