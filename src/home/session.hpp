#pragma once
// One session of the emulated PC: the time from `daro` (or a `daro-command` started from a
// host shell) until its command processor ends. A lock file in the machine home allows one
// session at a time; the machine's DOS environment is put into the process environment once,
// at the start, and every program of the session inherits it.
//
// Linux programs need the host's search path, the command processor needs the DOS one: inside
// a session PATH is always the host's, and the DOS PATH travels as DARO_DOS_PATH. The command
// processor shows and changes it under the name PATH.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/unique_fd.hpp"
#include "hardware/machine_config.hpp"
#include "home/machine_home.hpp"

namespace pc {

// Set in the environment of every program of a running session: the process id of the
// session's holder (the launcher, or a command processor started from a host shell), which
// ends the session when asked (EndSession).
inline constexpr const char* kSessionVariable = "DARO_SESSION";
// The descriptor of the session lock that the launcher hands to its command processor, so that
// the lock is held until the command processor has ended, even when the launcher is killed.
inline constexpr const char* kSessionLockVariable = "DARO_SESSION_LOCK";
// The DOS search path, under the name the host's PATH leaves free.
inline constexpr const char* kDosPathVariable = "DARO_DOS_PATH";
// Which of a session program's variables are DOS ones (the machine's [environment] and what
// the command processors have set since) rather than the host's: their names, each followed
// by kDosNameEnd, a character no variable name holds.
inline constexpr const char* kDosNamesVariable = "DARO_DOS_NAMES";
inline constexpr char kDosNameEnd = '=';

// Whether this process runs inside a session (DARO_SESSION is set).
bool InSession();

// The machine home's session lock, held for as long as the object lives (and by no child:
// the descriptor is closed on exec). Released by the system when the holder dies.
class SessionLock {
 public:
  // The lock, or nothing when another session holds it.
  static std::optional<SessionLock> TryAcquire(const MachineHome& home);
  // The lock handed over by the launcher (DARO_SESSION_LOCK), taken out of the environment and
  // kept from this process's children; nothing when there is none.
  static std::optional<SessionLock> Inherited();

  int fd() const { return fd_.get(); }

 private:
  explicit SessionLock(UniqueFd fd) : fd_(std::move(fd)) {}
  UniqueFd fd_;
};

// The names of the variables DARO cannot run without that the machine's environment lacks
// (COMSPEC, JSPEC, DSPEC, MSPEC; the E forms count too), in that order.
std::vector<std::string> MissingSessionVariables(const MachineConfig& config);

// Puts the machine's environment into this process's environment (PATH as DARO_DOS_PATH,
// their names in DARO_DOS_NAMES), with DARO_HOME naming the home and DARO_SESSION naming this
// process as the holder.
void EnterSession(const MachineConfig& config);

// Asks the session's holder to end the session (SIGUSR1) and waits to be ended with it, so
// that nothing of the batch file runs on. Returns only when there is no holder to ask or it
// has not ended this process within a few seconds. What this process has to say must be on
// the terminal before.
void EndSession();

}  // namespace pc
