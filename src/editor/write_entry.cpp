#include "editor/write_entry.hpp"

#include "checks/locate_file.hpp"
#include "editor/entry_cell.hpp"
#include "menus/menu_file_store.hpp"
#include "ui/system_messages.hpp"

namespace editor {

using state::Shell;

namespace {

// Opens the current menu again while the working entry holds the edited one: the two change
// places for the open, which puts them back.
checks::LocatedFile ReopenCurrentMenu(Shell& shell) {
  menus::SwapEntryAndMenu(shell);
  checks::LocatedFile menu = menus::OpenMenu(shell);
  if (menu.result != 0) menus::SwapEntryAndMenu(shell);
  return menu;
}

}  // namespace

void WriteEditedEntry(Shell& shell) {
  int n = shell.workingEntry.recordNumber;
  if (checks::LocatedFile menu = ReopenCurrentMenu(shell); menu.result != 0) {
    ui::ShowSysMessage(shell, menu.result, menu.parts);
  } else {
    menus::WriteEntry(shell, n);
    ReopenCurrentMenu(shell);
  }
  DrawTitleNormal(shell, n, shell.workingEntry.title);
}

}  // namespace editor
