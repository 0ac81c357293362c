#pragma once
// The sounds tied to the clock: the minute beep while messages are due, the hourly chime and
// the hour strike, all played in the background.

#include "state/shell.hpp"

namespace signoff {

// Called right after position p (1..8) of the time text was drawn; h is the hour as shown.
void SoundClockChange(state::Shell& shell, int position, int hour);

}  // namespace signoff
