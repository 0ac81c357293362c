#include "editor/menu_file_changes.hpp"

#include <string>

#include "checks/locate_file.hpp"
#include "editor/editor_prompt.hpp"
#include "menus/menu_file_store.hpp"
#include "ui/system_messages.hpp"

namespace editor {

using state::Shell;

namespace {

constexpr std::uint16_t kLetterAnswer = 0x4D00;

bool HasEntries(Shell& shell) {
  for (int n = 1; n <= menus::kEntries; ++n) {
    menus::ReadEntry(shell, n);
    if (!shell.workingEntry.title.empty()) return true;
  }
  return false;
}

bool HasParent(Shell& shell) {
  menus::ReadEntry(shell, menus::kParentEntry);
  return !shell.workingEntry.title.empty();
}

}  // namespace

EditorStep OfferCreateMenu(Shell& shell) {
  ShowEditorPrompt(shell, "Create Menu ? Y");
  // The field lies on the "Y", so that Enter alone answers yes.
  if (ReadEditorField(shell, {kPromptRow, 16, 1, kLetterAnswer}).text != "Y") {
    return EditorStep::kShowMenu;  // the menu shown before is opened again
  }
  ShowEditorPrompt(shell, "Create in process...");
  const state::SpecParts& menu = shell.state.menuOpenSpec;
  dos::DiskSpaceInfo space = shell.dos.QueryDiskSpace(menu.driveNumber);
  if (space.resultCode == 0 && space.freeKb > kKbNeededAbove) {
    menus::CreateMenuFile(shell, menu);
    shell.state.screenFlags.ForgetMenu();  // the new menu is opened and listed
  } else {
    ui::ShowSysMessage(shell, kInsufficientDiskSpace);
  }
  return EditorStep::kShowMenu;
}

EditorStep DeleteCurrentMenu(Shell& shell) {
  if (!Confirmed(shell, "DELETE MENU")) return EditorStep::kSelection;
  ShowEditorPrompt(shell, "Delete in process...");
  if (HasEntries(shell) || !HasParent(shell)) {
    ui::ShowSysMessage(shell, kCannotDeleteActiveMenu);
    return EditorStep::kSelection;
  }
  // The working entry names the menu to delete, the current menu its parent.
  menus::SwapEntryAndMenu(shell);
  checks::LocatedFile menu = checks::LocateFile(shell, shell.workingEntry.fileSpec);
  if (menu.result != 0) {
    menus::SwapEntryAndMenu(shell);
    ui::ShowSysMessage(shell, menu.result, menu.parts);
    return EditorStep::kSelection;
  }
  if (menus::DeleteMenuFile(shell, menu.parts) == kCannotDeleteActiveMenu) {
    // Another station gave the menu an entry since it was looked at: it stays, and opens again
    // (the working entry still names it).
    ui::ShowSysMessage(shell, kCannotDeleteActiveMenu);
    return EditorStep::kOpenMenu;
  }
  menus::SwapEntryAndMenu(shell);  // the working entry names the parent, which opens next
  return EditorStep::kOpenMenu;
}

}  // namespace editor
