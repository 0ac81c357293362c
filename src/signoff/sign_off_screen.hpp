#pragma once
// The sign-off screen on page 3: the large clock and the month calendar, shown whenever nobody
// is signed on. It is left by a sign-on (main menu), by F7 (message queue screen), or when the
// daily check queues the message utility (job batch writer).

#include "state/screen_id.hpp"
#include "state/shell.hpp"

namespace signoff {

state::ScreenId ShowSignOffScreen(state::Shell& shell);

}  // namespace signoff
