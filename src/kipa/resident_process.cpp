#include "kipa/resident_process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace kipa {

ResidentProcess::ResidentProcess(const std::filesystem::path& kipa) {
  pid_ = ::fork();
  if (pid_ != 0) return;
  // In the child: async-signal-safe calls only.
  ::setpgid(0, 0);
  int nothing = ::open("/dev/null", O_RDONLY);
  if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
  char name[] = "kipa";
  char command[] = "resident";
  char* argv[] = {name, command, nullptr};
  ::execve(kipa.c_str(), argv, environ);
  const char message[] = "daro: cannot start the loader's resident part\n";
  [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, message, sizeof message - 1);
  ::_exit(127);
}

ResidentProcess::~ResidentProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace kipa
