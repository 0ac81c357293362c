#pragma once
// Running a program of the host as DOS runs a child: a new process (vfork or fork) and execve with
// an argument vector (never a shell), in the caller's process group, waiting for its end. SIGINT
// and SIGQUIT go to the program while the caller ignores them. A program that dies on a signal
// cannot give the terminal back; its settings from before the start are restored then, and the
// screen made normal. The program gets SIGHUP when the caller dies, so that no job outlives the
// program that started it.

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pc {

struct HostProgram {
  std::filesystem::path file;
  std::vector<std::string> arguments;    // argv, the first one the program's name
  std::vector<std::string> environment;  // NAME=value
  std::filesystem::path workingDirectory;
  int inputFd = -1;  // standard input and output for the program; -1: the processor's own
  int outputFd = -1;
  // The terminal whose settings are put back after the program died on a signal; -1: the
  // first of the caller's standard descriptors that is a terminal.
  int terminalFd = -1;
};

struct ProgramEnd {
  int exitStatus = 0;         // 0..255 when it exited
  std::optional<int> signal;  // the signal that ended it
};

// The program could not be started (not executable, not a program the host can run); errno
// value in `error`.
class CannotExecute : public std::runtime_error {
 public:
  CannotExecute(int errnoValue, const std::string& what)
      : std::runtime_error(what), error(errnoValue) {}
  int error;
};

ProgramEnd RunHostProgram(const HostProgram& program);

// Starts the program as RunHostProgram does and returns its process id once it runs, without
// waiting for its end and leaving the caller's signals as they are. The child shares the
// caller's memory until its execve (vfork): no copy of it, no page faults on either side after
// it, the caller waiting meanwhile. `prepare` runs in the child before execve
// (async-signal-safe calls only, writing nothing but its own locals). Throws CannotExecute
// (after collecting the child) when the program cannot be started.
pid_t StartHostProgram(const HostProgram& program, const std::function<void()>& prepare = {});

// What leads the program's session: it runs in the child, a copy of the caller (fork), and
// stays there as a process of its own; it calls `becomeProgram` in a child of its own, which
// then becomes the program (async-signal-safe calls only).
using SessionLeader = std::function<void(const std::function<void()>& becomeProgram)>;

// Starts the program as StartHostProgram does, under `leader`; returns the leader's process id.
pid_t StartLedHostProgram(const HostProgram& program, const SessionLeader& leader);

// The process id of the program that RunHostProgram is waiting for, or 0. Async-signal-safe.
pid_t RunningHostProgram();

// Names `child` as the program RunningHostProgram reports while the object lives, for callers
// that start a program with StartHostProgram and wait for it themselves.
class WaitedChild {
 public:
  explicit WaitedChild(pid_t child);
  ~WaitedChild();
  WaitedChild(const WaitedChild&) = delete;
  WaitedChild& operator=(const WaitedChild&) = delete;
};

// How a program ended, from the wait status waitpid gave for its end.
ProgramEnd EndFromWaitStatus(int status);

}  // namespace pc
