#pragma once
// Field input: one field of fixed length edited in place on the visible page, ended by Enter,
// by a key it does not handle itself, or by one of two time limits. Nearly every key the shell
// reads passes through here.

#include "core/shell.hpp"

namespace ui {

// Thrown when a field's idle limit runs out: the shell leaves the current screen for the
// sign-off screen, abandoning the caller's work.
struct IdleLimitReached {};

// Edits the field that the shell's field settings describe, sets the field results and resets
// the field settings to their defaults. Throws IdleLimitReached when the idle limit ran out.
void FieldEditor(core::Shell& shell);

}  // namespace ui
