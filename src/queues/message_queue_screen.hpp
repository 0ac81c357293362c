#pragma once
// The message queue screen on page 2: the day's timed messages that the loader and the message
// utility keep, 18 to a page, the due ones in the highlight colour, with a clock in the lower
// frame. It is reached with F7 from the main menu and from the sign-off screen, and goes back to
// the main menu, or to the sign-off screen when nobody is signed on; left alone for the
// inactivity time it signs the user off.

#include "state/screen_id.hpp"
#include "state/shell.hpp"

namespace queues {

state::ScreenId ShowMessageQueueScreen(state::Shell& shell);

}  // namespace queues
