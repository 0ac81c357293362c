#pragma once
// Numbered system messages and notices: shown centred on the message line of the page in view,
// with a short tune, and a wait for a key or a few seconds by their class; afterwards the
// caller's prompt and message lines come back.
//
//   below 70  errors (SYSnnn), blinking, a low tone, 6 seconds or a key
//   70..79    queue notices, a short tone, 3 seconds or a key
//   80 up     prompts, "Press ◄──┘ to Continue..." on the prompt line, until a key

#include <optional>

#include "state/shell.hpp"
#include "state/spec_parts.hpp"

namespace ui {

// Shows message `number`. Gives the key code that ended the wait for a key, or nothing when
// the message did not wait (an error or notice on page 0). When the idle limit runs out during
// the wait it does not return (IdleLimitReached).
std::optional<int> ShowSysMessage(state::Shell& shell, int number);
// The same for a message about a file being located (58, 59 and 80 name its directory, name or
// drive), with the parts of its check.
std::optional<int> ShowSysMessage(state::Shell& shell, int number, const state::SpecParts& file);
// Keeps the prompt and message texts and the page drawn on, and makes the page in view the page
// drawn on.
void SaveMessageLines(state::Shell& shell);
// Puts them back, showing them again on a page other than 0 (rows 24 and 25 after message
// `number` of 80 or more, row 25 otherwise).
void RestoreMessageLines(state::Shell& shell, int number);

}  // namespace ui
