#pragma once
// The outermost frame of each program's main: whatever a program lets escape ends here, so that
// the stack is unwound (which restores the terminal, releases locks and closes files) and one
// clear line says why the program stopped.

#include <functional>
#include <string_view>

namespace pc {

// Runs `run` and returns its exit status. A failure that escapes it is printed on stderr as
// "program: what" and gives `failureStatus`.
int GuardedMain(std::string_view program, int failureStatus, const std::function<int()>& run);

}  // namespace pc
