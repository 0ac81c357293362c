#pragma once
// The month calendar of the sign-off screen: the month title in the rule on row 9, the day
// names on row 11 with today's weekday marked, and the day numbers in the week rows 13, 15 ..
// 23, today's highlighted. Only those cells are written; the rest keep the screen's fill.

#include "state/shell.hpp"

namespace signoff {

// Draws the month signOff.shownMonth of signOff.shownYear on the active page.
void DrawCalendar(state::Shell& shell);

}  // namespace signoff
