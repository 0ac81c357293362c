#pragma once
// A program on a terminal of its own runs in a new session. The session's leader is not the
// program but a small process that waits for it: the kernel drops the stop signals of Ctrl+Z
// for a process group whose parent lies outside its session, so a program leading its session
// itself could never be stopped. The leader stops when the program stops and ends as it ends,
// so that whoever waits for the leader sees the program's stops and end as the leader's own.

#include <signal.h>

#include <functional>

namespace pc {

// In a child between fork and execve (async-signal-safe calls only). Makes the child the
// leader of a new session whose controlling terminal is `terminal`, and starts the program's
// process (vfork), which calls `becomeProgram` (it does not return): in a process group of its
// own that has the terminal, with the terminal on standard input, output and error and with the
// signal mask `programMask`. The leader never returns; it closes every descriptor, stops when the
// program stops, passes SIGCONT on to it, and ends with the program's exit status or signal.
void LeadSessionOnTerminal(int terminal, const sigset_t& programMask,
                           const std::function<void()>& becomeProgram);

}  // namespace pc
