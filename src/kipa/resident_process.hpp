#pragma once
// The loader's resident part for the length of a session: `kipa resident`, started in the
// background when the session starts and stopped when it ends. It has its own process group,
// so Ctrl+C at the terminal reaches the programs in the foreground, not it.

#include <sys/types.h>

#include <filesystem>

namespace kipa {

class ResidentProcess {
 public:
  // Starts `kipa resident` from `kipa`, the loader's program; a start that fails is reported on
  // standard error by the child and the session goes on without it.
  explicit ResidentProcess(const std::filesystem::path& kipa);
  ~ResidentProcess();  // stops it (SIGTERM) and waits for it
  ResidentProcess(const ResidentProcess&) = delete;
  ResidentProcess& operator=(const ResidentProcess&) = delete;

 private:
  pid_t pid_ = -1;
};

}  // namespace kipa
