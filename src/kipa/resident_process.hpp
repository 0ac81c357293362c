#pragma once
// The loader's resident part for the length of a session: `kipa resident`, started in the
// background when the session starts, started again when it dies, and stopped when the
// session ends. It has its own process group, so Ctrl+C at the terminal reaches the programs
// in the foreground, not it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace kipa {

class ResidentProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts `kipa resident` from `kipa`, the loader's program; a start that fails is reported on
  // standard error by the child.
  explicit ResidentProcess(const std::filesystem::path& kipa);
  ~ResidentProcess();  // stops it (SIGTERM) and waits for it
  ResidentProcess(const ResidentProcess&) = delete;
  ResidentProcess& operator=(const ResidentProcess&) = delete;

  pid_t pid() const { return pid_; }
  // It has ended (its status has been collected): it is started again after a pause that grows
  // while it keeps dying soon after its start, and not at all after a few such deaths in a row.
  void Ended(Clock::time_point now);
  // How long until it is due to be started again; nothing when it runs or is given up.
  std::optional<Clock::duration> UntilRestart(Clock::time_point now) const;
  void RestartIfDue(Clock::time_point now);

 private:
  void Start(Clock::time_point now);

  std::filesystem::path kipa_;
  pid_t pid_ = -1;
  Clock::time_point startedAt_;
  std::optional<Clock::time_point> restartAt_;
  Clock::duration pause_;
  int earlyDeaths_ = 0;
};

}  // namespace kipa
