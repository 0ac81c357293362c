#pragma once
// F5 on the sign-off screen: the month and then the year of the calendar typed on the prompt
// line. A prompt left alone for 30 seconds takes the value it shows; Tab and Down go on to the
// next prompt, Shift+Tab and Up back, F10 ends the entry.

#include "state/shell.hpp"

namespace signoff {

// Sets signOff.shownMonth and shownYear as entered, drops a partly typed sign-on code and puts
// the prompt text back; the caller draws the calendar. When the idle limit runs out it does not
// return (ui::IdleLimitReached).
void EnterMonthAndYear(state::Shell& shell);

}  // namespace signoff
