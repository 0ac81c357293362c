#pragma once
// Putting jobs on the job queue from the main menu, as an operator does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/pty_terminal.hpp"

namespace e2e {

// On the main menu: Queue mode (Shift+F8), each job typed and its "Placed in JOBQ" confirmed,
// then the queue released (Alt+F8).
::testing::AssertionResult QueueAndRelease(PtyTerminal& terminal,
                                           const std::vector<std::string>& jobs);

}  // namespace e2e
