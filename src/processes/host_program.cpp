#include "processes/host_program.hpp"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// In the child between fork and execve: async-signal-safe calls only. An errno value is
// written to `report` when the program cannot be started.
[[noreturn]] void StartInChild(const HostProgram& program, const std::function<void()>& prepare,
                               char* const* argv, char* const* envp, int report, pid_t parent) {
  ::prctl(PR_SET_PDEATHSIG, SIGHUP);  // kept across execve
  if (::getppid() != parent) ::_exit(129);
  if (prepare) prepare();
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

}  // namespace

pid_t StartHostProgram(const HostProgram& program, const std::function<void()>& prepare) {
  std::vector<char*> argv = Pointers(program.arguments);
  std::vector<char*> envp = Pointers(program.environment);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  pid_t parent = ::getpid();
  pid_t child = ::fork();
  if (child == 0) StartInChild(program, prepare, argv.data(), envp.data(), report[1], parent);
  int forkError = errno;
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
