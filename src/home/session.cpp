/*
 * Guards a machine home with an flock on session.lock and passes the session's settings on through
 * environment variables. A process gets the lock from TryAcquire or, when its parent left the
 * descriptor open for it, from Inherited. EnterSession publishes this process's id, which
 * InSession and EndSession look up in its descendants.
 */
#include "home/session.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pc {
namespace {

bool HasVariable(const MachineConfig& config, const std::string& name) {
  for (const auto& [key, value] : config.environment) {
    if (key == name) return true;
  }
  return false;
}

}  // namespace

bool InSession() {
  return std::getenv(kSessionVariable) != nullptr;
}

std::optional<SessionLock> SessionLock::TryAcquire(const MachineHome& home) {
  std::string file = (home.dir() / "session.lock").string();
  UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd.valid()) {
    throw std::runtime_error("cannot open " + file + ": " + std::strerror(errno));
  }
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK; a session.lock file that nobody has
  // locked blocks no one.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return std::nullopt;
    throw std::runtime_error("cannot lock " + file + ": " + std::strerror(errno));
  }
  return SessionLock(std::move(fd));
}

std::optional<SessionLock> SessionLock::Inherited() {
  const char* variable = std::getenv(kSessionLockVariable);
  if (variable == nullptr) return std::nullopt;
  // Copied first, since unsetenv may invalidate the pointer that getenv gave.
  std::string value = variable;
  ::unsetenv(kSessionLockVariable);
  char* end = nullptr;
  long fd = std::strtol(value.c_str(), &end, 10);
  // An empty value is no number: it must not make standard input the lock.
  if (end == value.c_str() || *end != '\0' || fd < 0 ||
      ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC) != 0) {
    return std::nullopt;
  }
  return SessionLock(UniqueFd(static_cast<int>(fd)));
}

std::vector<std::string> MissingSessionVariables(const MachineConfig& config) {
  std::vector<std::string> missing;
  for (const char* key : {"COM", "J", "D", "M"}) {
    std::string name = std::string(key) + "SPEC";
    if (!HasVariable(config, name) && !HasVariable(config, "E" + name)) missing.push_back(name);
  }
  return missing;
}

void EnterSession(const MachineConfig& config) {
  std::string names;
  for (const auto& [name, value] : config.environment) {
    const std::string& target = name == "PATH" ? std::string(kDosPathVariable) : name;
    ::setenv(target.c_str(), value.c_str(), 1);
    // The list keeps the name PATH although its value went to kDosPathVariable: PATH and COMSPEC
    // give "PATH=COMSPEC=".
    names += name + kDosNameEnd;
  }
  ::setenv(kDosNamesVariable, names.c_str(), 1);
  ::setenv("DARO_HOME", config.home.c_str(), 1);
  ::setenv(kSessionVariable, std::to_string(::getpid()).c_str(), 1);
}

void EndSession() {
  const char* value = std::getenv(kSessionVariable);
  char* end = nullptr;
  long holder = value == nullptr ? 0 : std::strtol(value, &end, 10);
  // kill takes 0 and negative numbers as process groups, and 1 is init, so none of them is
  // signalled. With the variable unset, holder is 0 and the null end is not read.
  if (holder <= 1 || *end != '\0' || holder == ::getpid()) return;
  if (::kill(static_cast<pid_t>(holder), SIGUSR1) != 0) return;
  // The holder ends this process with the rest of the session (SIGHUP).
  constexpr unsigned kPatienceSeconds = 5;
  // sleep returns the seconds left when a signal handler interrupts it, so the loop waits out the
  // rest.
  for (unsigned left = kPatienceSeconds; left > 0;) left = ::sleep(left);
}

}  // namespace pc
