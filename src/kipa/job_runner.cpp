#include "kipa/job_runner.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>

extern char** environ;

namespace kipa {
namespace {

// SIGINT and SIGQUIT ignored for the lifetime of the object, as a shell does while it waits.
class IgnoredInterrupts {
 public:
  IgnoredInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &savedInt_);
    ::sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  ~IgnoredInterrupts() {
    ::sigaction(SIGINT, &savedInt_, nullptr);
    ::sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  IgnoredInterrupts(const IgnoredInterrupts&) = delete;
  IgnoredInterrupts& operator=(const IgnoredInterrupts&) = delete;

 private:
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
};

// In the child between fork and exec: async-signal-safe calls only. A failure is reported
// through `errorPipe` as the errno value.
[[noreturn]] void ExecChild(const char* file, char* const* argv, const char* directory,
                            int errorPipe) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigemptyset(&standard.sa_mask);
  ::sigaction(SIGINT, &standard, nullptr);
  ::sigaction(SIGQUIT, &standard, nullptr);
  if (::chdir(directory) == 0) ::execve(file, argv, environ);
  int error = errno;
  ssize_t ignored = ::write(errorPipe, &error, sizeof error);
  (void)ignored;
  ::_exit(127);
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
  }
  return status;
}

// The errno value the child reported before exec failed, if it did.
std::optional<int> ExecError(int readEnd) {
  int error = 0;
  ssize_t got;
  do {
    got = ::read(readEnd, &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  if (got == static_cast<ssize_t>(sizeof error)) return error;
  return std::nullopt;
}

}  // namespace

int RunChild(const ChildProgram& child, int terminalFd) {
  std::vector<char*> argv;
  for (const auto& argument : child.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  termios saved{};
  bool haveTerminal = terminalFd >= 0 && ::tcgetattr(terminalFd, &saved) == 0;
  int errorPipe[2];
  if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  IgnoredInterrupts interrupts;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(errorPipe[0]);
    ExecChild(child.file.c_str(), argv.data(), child.workingDirectory.c_str(), errorPipe[1]);
  }
  ::close(errorPipe[1]);
  if (pid < 0) {
    ::close(errorPipe[0]);
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  std::optional<int> execError = ExecError(errorPipe[0]);
  ::close(errorPipe[0]);
  int status = WaitFor(pid);
  if (execError) {
    throw std::runtime_error("cannot start " + child.file.string() + ": " +
                             std::strerror(*execError));
  }
  if (WIFSIGNALED(status) && haveTerminal) ::tcsetattr(terminalFd, TCSADRAIN, &saved);
  return status;
}

std::optional<std::filesystem::path> FindExecutable(const std::string& name,
                                                    const std::string& searchPath) {
  auto executable = [](const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
  };
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (executable(name)) return std::filesystem::path(name);
    return std::nullopt;
  }
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
    // An empty entry would mean the working directory: not searched, so that nothing that
    // happens to lie where kipa was started is taken for the interpreter.
    std::string entry = searchPath.substr(start, end - start);
    std::filesystem::path file = std::filesystem::path(entry) / name;
    if (!entry.empty() && executable(file)) return file;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace kipa
