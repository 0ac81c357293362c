#pragma once
// The sign-on code typed blind on the clock screen: each character is kept in stored form
// (its code XOR its position 1..5) and the five are compared with the users' stored codes.

#include <optional>

#include "state/screen_id.hpp"
#include "state/shell.hpp"

namespace signoff {

// One key with a character code c (1..255; 8 is Backspace). Nothing while the clock goes on;
// the screen to go to when a user signed on (the main menu). A code that matched nobody is
// reported, and the key that ended the report's wait becomes signOff.lastKey.
std::optional<state::ScreenId> TakeSignOnKey(state::Shell& shell, int c);

// Forgets the characters typed so far, overwriting them first.
void DropSignOnCode(state::SignOffState& signOff);

}  // namespace signoff
