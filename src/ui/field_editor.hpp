#pragma once
// Field input: one field of fixed length edited in place on the visible page, ended by Enter,
// by a key it does not handle itself, or by one of two time limits. Nearly every key the shell
// reads passes through here.

#include <cstdint>

#include "hardware/keyboard.hpp"
#include "state/screen_exit.hpp"
#include "state/shell.hpp"
#include "ui/field_options.hpp"

namespace ui {

// Thrown when a field ends with key code 2, its idle limit or Ctrl+Break: the shell leaves the
// current screen for the sign-off screen, abandoning the caller's work, and a user signed on is
// signed off.
struct IdleLimitReached : state::ScreenExit {
  explicit IdleLimitReached(bool byIdleTime = false) : timedOut(byIdleTime) {}
  state::ScreenId Resume(state::Shell& shell) const override;
  bool timedOut;  // the idle limit ran out; else Ctrl+Break
};

// The keyboard's lock states at the start of a field with the option word `options`.
pc::LockStates LocksOf(std::uint16_t options);

// Edits the field that `field` describes and gives what ended it. Like every drawing of the
// frame, it leaves the shared field settings at their defaults, also when it throws. Throws
// IdleLimitReached instead of giving key code 2.
state::FieldResults FieldEditor(state::Shell& shell, const state::FieldSettings& field);

}  // namespace ui
