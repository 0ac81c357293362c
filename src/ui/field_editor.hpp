#pragma once
// Field input: one field of fixed length edited in place on the visible page, ended by Enter,
// by a key it does not handle itself, or by one of two time limits. Nearly every key the shell
// reads passes through here.

#include "state/screen_exit.hpp"
#include "state/shell.hpp"
#include "ui/field_options.hpp"

namespace ui {

// Thrown when a field ends with key code 2, its idle limit or Ctrl+Break: the shell leaves the
// current screen for the sign-off screen, abandoning the caller's work.
struct IdleLimitReached : state::ScreenExit {
  state::ScreenId Resume(state::Shell&) const override { return state::ScreenId::kSignOff; }
};

// Edits the field that the shell's field settings describe, sets the field results and resets
// the field settings to their defaults, also when it throws. Throws IdleLimitReached instead of
// returning key code 2.
void FieldEditor(state::Shell& shell);

}  // namespace ui
