#pragma once
// The loop that runs the shell's screens, one after the other.

#include "state/resident_area.hpp"
#include "state/screen_id.hpp"
#include "state/shell.hpp"

namespace core {

// Runs screens from `first` on (start-up, which attaches the resident area to `blocks`, unless
// a test starts elsewhere) until one ends the run; returns the process exit status. This is the
// one place where a screen exit (the idle limit, the error trap's Abort) thrown inside a screen
// ends: the run goes on where the exit says.
int RunScreens(state::Shell& shell, state::ResidentBlockProvider& blocks,
               state::ScreenId first = state::ScreenId::kStartUp);

}  // namespace core
