#pragma once
// Writing the edited entry into the current menu's file: the menu is located and reopened
// first, so that the file written is the one the menu names (the right medium, the right
// directory), and reopened after the write.

#include "state/shell.hpp"

namespace editor {

// Writes the working entry as its record. When the menu cannot be located again, says why and
// writes nothing. Either way the current menu names the menu being edited and the working
// entry holds the edited entry afterwards, shown in its cell in the normal colours.
void WriteEditedEntry(state::Shell& shell);

}  // namespace editor
