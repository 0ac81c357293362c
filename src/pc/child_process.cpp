/*
 * Runs a host program with fork and execve and blocks until it ends. What the parent reads from a
 * pipe tells it whether the program started: an error number when the directory or the program
 * failed, nothing when the program took over. SIGINT and SIGQUIT are ignored from before the fork
 * until after the wait, then their former actions come back.
 */
#include "pc/child_process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>

namespace pc {
namespace {

// The controlling terminal's settings, when there is one.
std::optional<termios> TerminalSettings(int fd) {
  termios settings{};
  if (::tcgetattr(fd, &settings) != 0) return std::nullopt;
  return settings;
}

// The pointers lead into `strings`, which must outlive them unchanged; execve needs the null at
// the end.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// In the child: back to the default signal actions, into the directory, and exec. An exec
// failure reaches the parent through the close-on-exec pipe.
[[noreturn]] void ExecChild(const std::filesystem::path& program, char** argv, char** envp,
                            const std::filesystem::path& workingDirectory, int reportFd) {
  // An ignored signal stays ignored across exec, so without this Ctrl+C would not end the program.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGQUIT, SIG_DFL);
  int error = 0;
  if (::chdir(workingDirectory.c_str()) != 0) {
    error = errno;
  } else {
    ::execve(program.c_str(), argv, envp);
    error = errno;
  }
  (void)!::write(reportFd, &error, sizeof error);
  ::_exit(127);
}

}  // namespace

ChildOutcome RunChild(const std::filesystem::path& program, const std::vector<std::string>& argv,
                      const std::vector<std::string>& environment,
                      const std::filesystem::path& workingDirectory) {
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(environment);
  std::optional<termios> terminal = TerminalSettings(STDIN_FILENO);

  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {false, errno, 0, 0};
  // Ignored before the fork, so that a Ctrl+C right after it cannot end the parent.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &oldInt);
  ::sigaction(SIGQUIT, &ignore, &oldQuit);

  ChildOutcome outcome;
  pid_t pid = ::fork();
  if (pid == 0) ExecChild(program, args.data(), envp.data(), workingDirectory, report[1]);
  ::close(report[1]);
  if (pid < 0) {
    outcome.errorNumber = errno;
  } else {
    int execError = 0;
    ssize_t got;
    // An exec that succeeds closes the child's end and the read gives 0 bytes. That works only
    // because the parent has closed its own write end above; otherwise this would wait for ever.
    do got = ::read(report[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof execError)) {
      outcome.errorNumber = execError;
    } else {
      outcome.started = true;
      if (WIFEXITED(status)) outcome.exitStatus = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    }
  }
  ::close(report[0]);
  ::sigaction(SIGINT, &oldInt, nullptr);
  ::sigaction(SIGQUIT, &oldQuit, nullptr);

  // The settings are put back only after death by a signal; after a normal exit they stay as the
  // program left them.
  if (outcome.signal != 0 && terminal) {
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &*terminal);
    if (::isatty(STDOUT_FILENO)) {
      std::string_view reset = kTerminalResetSequence;
      (void)!::write(STDOUT_FILENO, reset.data(), reset.size());
    }
  }
  return outcome;
}

}  // namespace pc
