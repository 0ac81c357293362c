#pragma once
// Whether a full-screen program can run here at all: a controlling terminal, and a terminal
// type that terminfo knows and that can place the cursor. Asked once before a session starts,
// so that a session started from cron, a unit file or `ssh` without -t fails once with a line
// that says what is needed, instead of starting and failing again at every start of DARO.

#include <optional>
#include <string>

namespace pc {

// What keeps a full-screen program from running on this process's terminal, or nothing.
// `terminalType` is the value of TERM (nothing when it is not set).
std::optional<std::string> TerminalProblem(const std::optional<std::string>& terminalType);

}  // namespace pc
