#include "editor/write_entry.hpp"

#include "editor/entry_cell.hpp"
#include "menus/menu_file_store.hpp"
#include "ui/system_messages.hpp"

namespace editor {

using state::Shell;

namespace {

// Opens the current menu again while the working entry holds the edited one: the two change
// places for the open, which puts them back.
int ReopenCurrentMenu(Shell& shell) {
  menus::SwapEntryAndMenu(shell);
  int result = menus::OpenMenu(shell);
  if (result != 0) menus::SwapEntryAndMenu(shell);
  return result;
}

}  // namespace

void WriteEditedEntry(Shell& shell) {
  int n = shell.workingEntry.recordNumber;
  if (int result = ReopenCurrentMenu(shell); result != 0) {
    ui::ShowSysMessage(shell, result);
  } else {
    menus::WriteEntry(shell, n);
    ReopenCurrentMenu(shell);
  }
  DrawTitleNormal(shell, n, shell.workingEntry.title);
}

}  // namespace editor
