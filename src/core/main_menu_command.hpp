#pragma once
// What the main menu does with a command line: a number 1..41 selects that entry of the menu,
// any other text is a command of its own. What is selected is checked, weighed against the
// user's level, and then either opens the menu it names or becomes a job, run at once (Execute)
// or put on the job queue (Queue).

#include <string>

#include "core/screens.hpp"

namespace core {

// The command line as typed, and its value as a number (0 unless it is digits only and below
// 32768).
state::ScreenId SubmitCommandLine(state::Shell& shell, const std::string& line, int value);
// Entry n (1..41) of the open menu; a free entry does nothing.
state::ScreenId SelectEntry(state::Shell& shell, int n);
// Shows system message `number` and goes back to the prompt.
state::ScreenId RefuseWith(state::Shell& shell, int number);

}  // namespace core
