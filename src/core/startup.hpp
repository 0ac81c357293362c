#pragma once
// The start of a run: the error trap, the resident blocks, the display settings, the command
// processor's location, and whether the main menu of the previous run still stands on page 1.

#include "core/screens.hpp"
#include "state/resident_area.hpp"
#include "state/shell.hpp"

namespace core {

// The texts that start-up fixes for several screens: the F9 and F10 labels, the confirmation
// suffix and the separator line.
void SetFixedTexts(state::FixedTexts& texts);

// Runs start-up and names the first screen. The error trap in `shell` is installed already.
state::ScreenId StartUp(state::Shell& shell, state::ResidentBlockProvider& blocks);
// The sign-off screen when nobody is signed on, else the main menu with the user's level.
state::ScreenId ChooseFirstScreen(state::Shell& shell);

}  // namespace core
