#pragma once
// The frame every full screen shares: the title bar on row 1, double rules on rows 2 and 23,
// the prompt line on row 24 and the message line on row 25; the choice of display pages; the
// blanking of rows; and the defaults of the field settings. On page 0, the DOS screen, the
// prompt and message become console lines below the DOS output instead.
//
// The drawing operations chain: each goes on with the next smaller one, and the last of the
// chain resets the field settings.

#include "state/shell.hpp"

namespace ui {

// 80 x 25 text with the colour switch, then the active and the visible page as set in the
// state. Pages outside 0..3 are run-time failure 5.
void ApplyPages(state::Shell& shell);
// Blanks the clear rows of the active page in the normal colours; the cursor goes to column 1
// of the first clear row.
void ClearRows(state::Shell& shell);
void DrawScreenFrame(state::Shell& shell);
void DrawHeader(state::Shell& shell);
void ShowPromptLine(state::Shell& shell);
void ShowMessageLine(state::Shell& shell);
// The settings a field has unless its caller sets others: the option word 0x4000, the normal
// colours with the highlight colour while editing, no notice limit, and the idle limit of the
// inactivity minutes.
state::FieldSettings DefaultFieldSettings(const state::ShellState& state);
// Puts the shared field settings, whose colours the prompt and message lines are drawn in, and
// the clear rows back to their defaults; the output colour becomes the field colour.
void ResetFieldSettings(state::ShellState& state);

}  // namespace ui
