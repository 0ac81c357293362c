#pragma once
// The menu editor: a level-0 user changes the current menu in place on page 1, entry by entry,
// and each changed entry is written to the menu file at once. It is a mode of the main menu:
// while the editor flag is set, the main menu opens and lists menus as usual and hands over
// here instead of showing its own prompt, with the result of the open it made.

#include "state/screen_id.hpp"
#include "state/shell.hpp"

namespace editor {

// Runs the editor from its entry until it leaves for the main menu: Show menu or Open menu, or
// the main menu's prompt when no menu is open to edit.
state::ScreenId RunMenuEditor(state::Shell& shell);

}  // namespace editor
