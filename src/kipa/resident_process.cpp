#include "kipa/resident_process.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

extern char** environ;

namespace kipa {
namespace {

using namespace std::chrono_literals;

// A resident part that lived less than this died of something that a new start will not cure
// at once: the pause before the next start doubles, and after kMaxEarlyDeaths it is given up.
constexpr auto kShortLife = 60s;
constexpr auto kFirstPause = 1s;
constexpr auto kLongestPause = 60s;
constexpr int kMaxEarlyDeaths = 5;

pid_t StartResidentPart(const std::filesystem::path& kipa) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  // In the child: async-signal-safe calls only. The session's launcher blocks the signals it
  // waits for; the resident part takes them itself.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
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

}  // namespace

ResidentProcess::ResidentProcess(const std::filesystem::path& kipa)
    : kipa_(kipa), pause_(kFirstPause) {
  Start(Clock::now());
}

void ResidentProcess::Start(Clock::time_point now) {
  restartAt_.reset();
  startedAt_ = now;
  pid_ = StartResidentPart(kipa_);
}

void ResidentProcess::Ended(Clock::time_point now) {
  pid_ = -1;
  if (now - startedAt_ >= kShortLife) {
    earlyDeaths_ = 0;
    pause_ = kFirstPause;
  } else if (++earlyDeaths_ >= kMaxEarlyDeaths) {
    return;  // given up: the session goes on without it
  } else {
    pause_ = std::min<Clock::duration>(pause_ * 2, kLongestPause);
  }
  restartAt_ = now + pause_;
}

std::optional<ResidentProcess::Clock::duration> ResidentProcess::UntilRestart(
    Clock::time_point now) const {
  if (!restartAt_) return std::nullopt;
  return std::max<Clock::duration>(*restartAt_ - now, Clock::duration::zero());
}

void ResidentProcess::RestartIfDue(Clock::time_point now) {
  if (restartAt_ && now >= *restartAt_) Start(now);
}

ResidentProcess::~ResidentProcess() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace kipa
