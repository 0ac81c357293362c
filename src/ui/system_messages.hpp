#pragma once
// Numbered system messages and notices: shown centred on the message line of the page in view,
// with a short tune, and a wait for a key or a few seconds by their class; afterwards the
// caller's prompt and message lines come back.
//
//   below 70  errors (SYSnnn), blinking, a low tone, 6 seconds or a key
//   70..79    queue notices, a short tone, 3 seconds or a key
//   80 up     prompts, "Press ◄──┘ to Continue..." on the prompt line, until a key

#include "state/shell.hpp"

namespace ui {

// Shows message shell.state.messageNumber. The key code of the wait is left in the field
// results. When the idle limit runs out during the wait it does not return
// (IdleLimitReached).
void ShowSysMessage(state::Shell& shell);
// Keeps the prompt and message texts and the page drawn on, and makes the page in view the page
// drawn on.
void SaveMessageLines(state::Shell& shell);
// Puts them back, showing them again on a page other than 0 (rows 24 and 25 after a message
// number of 80 or more, row 25 otherwise).
void RestoreMessageLines(state::Shell& shell);

}  // namespace ui
