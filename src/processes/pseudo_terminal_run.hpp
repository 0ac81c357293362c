#pragma once
// Running a host program on a pseudo-terminal of 80 x 25, the DOS screen's size, instead of on
// the real terminal: what the program writes to its screen goes to the caller, which shows it
// and keeps its own picture of the screen, and the real terminal's keys go to the program as
// they come. The real terminal is raw meanwhile, so Ctrl+C, Ctrl+Z and Ctrl+\ act through the
// program's own terminal settings; its settings are put back at the end, whatever happens, and
// while the program is stopped. Otherwise the run is as RunHostProgram's: SIGINT and SIGQUIT
// ignored by the caller, the same ProgramEnd and CannotExecute, SIGHUP for the program when the
// caller dies.

#include <functional>
#include <string_view>

#include "processes/host_program.hpp"

namespace pc {

// Runs `program` until it ends; its redirections (inputFd, outputFd) win over the
// pseudo-terminal. `terminalFd` is the real terminal, whose keys go to the program (-1 or not
// a terminal: no keys). Everything meant for the screen goes to `screenOutput`: the program's
// output, and after a program that died on a signal what makes the screen normal again (as
// SavedTerminal::Restore writes it). A program stopped by Ctrl+Z stops the caller's process
// group; once continued, the program goes on. Throws CannotExecute, and std::system_error for
// an error of the system.
ProgramEnd RunOnPseudoTerminal(const HostProgram& program, int terminalFd,
                               const std::function<void(std::string_view)>& screenOutput);

// The process group that has the pseudo-terminal of the program RunOnPseudoTerminal runs (the
// program, or what it runs in the foreground), or 0. It lies outside the caller's session, so
// a signal to the caller's group does not reach it. Async-signal-safe.
pid_t RunningPseudoTerminalGroup();

// Writes what the program RunOnPseudoTerminal runs has written and the caller has not read yet
// straight to `terminalFd`, for a caller that is about to end: its last words, such as why
// the session ends, stay on the screen. Async-signal-safe.
void PassOnPendingOutput(int terminalFd);

}  // namespace pc
