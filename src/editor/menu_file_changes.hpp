#pragma once
// The editor's changes of whole menu files: creating the menu file that an entry names and
// that does not exist yet, and deleting the current menu's file when it is empty and has a
// parent to go back to.

#include "editor/editor_steps.hpp"
#include "state/shell.hpp"

namespace editor {

constexpr int kCannotDeleteActiveMenu = 40;
constexpr int kInsufficientDiskSpace = 60;
// A new menu file needs 7,093 bytes: more than 6 KB must be free.
constexpr int kKbNeededAbove = 6;

// Offered after the main menu's open of the menu that the working entry names found no file;
// the check it handed over and the current directory still describe it.
EditorStep OfferCreateMenu(state::Shell& shell);
// Asks, refuses a menu that has an entry or no parent, else deletes the file and goes on in
// the parent.
EditorStep DeleteCurrentMenu(state::Shell& shell);

}  // namespace editor
