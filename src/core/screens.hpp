#pragma once
// The loop that runs the shell's screens, one after the other.

#include "state/screen_id.hpp"
#include "state/shell.hpp"

namespace core {

// Runs screens from `first` on until one ends the run; returns the process exit status. The
// error trap's Abort goes on at the job dispatch.
int RunScreens(state::Shell& shell, state::ScreenId first);

// What the error trap's Abort leaves to the job dispatch: the single job EXIT.
void AbandonQueue(state::Shell& shell);

}  // namespace core
