#pragma once
// The large clock on rows 2..8 of the sign-off screen: the time as HH:MM:SS (columns 13..68) or
// HH:MM (columns 24..58), each character a 7 x 7 glyph of lit and unlit cells. Only the
// positions whose glyph differs from the one drawn there last are drawn again.

#include "state/shell.hpp"

namespace signoff {

// One pass: reads the time of day, draws what changed, sounds what goes with each change.
// Tells whether the date is no longer the one the screen took as today.
bool RunClockPass(state::Shell& shell);

}  // namespace signoff
