#include "editor/menu_editor.hpp"

#include <string>

#include "editor/editor_prompt.hpp"
#include "editor/editor_steps.hpp"
#include "editor/entry_fields.hpp"
#include "editor/menu_file_changes.hpp"
#include "editor/write_entry.hpp"
#include "menus/menu_file_store.hpp"
#include "state/key_codes.hpp"
#include "state/spec_parts.hpp"
#include "ui/screen_frame.hpp"
#include "ui/system_messages.hpp"

namespace editor {

using state::ScreenId;
using state::Shell;

namespace {

constexpr int kAccessDenied = 11;
constexpr int kMenuFileMissing = 59;  // what the open of a menu without its file gives

enum Key : int {
  kEnter = state::kEnterCode,
  kDeleteMenuKey = state::FunctionKey(6),
  kParentKey = state::FunctionKey(9),
  kEndKey = state::FunctionKey(10),
  kShowMenuKey = state::FunctionKey(19),  // Shift+F9
};

// What the main menu's open gave decides where the editor begins: 0 (or no open) the
// Selection prompt, a missing menu file the offer to create it, any other failure the menu
// shown before, which the main menu opens again.
EditorStep Begin(Shell& shell) {
  int opened = shell.state.messageNumber;
  if (opened == kMenuFileMissing) return EditorStep::kCreate;
  // Without an open menu there is no entry to edit (the main menu has said why).
  if (opened == 0 && shell.menuFile) return EditorStep::kSelection;
  return EditorStep::kShowMenu;
}

EditorStep ChooseEntry(Shell& shell, int n) {
  shell.workingEntry.recordNumber = n;
  return EditorStep::kEntry;
}

EditorStep Selection(Shell& shell) {
  state::ShellState& state = shell.state;
  state.frame.headerTitle = "EDITOR - " + shell.currentMenu.title;
  state.frame.promptText = "Enter Selection:";
  state.frame.messageText = "F6 Delete" + shell.texts.menuKeyLabel + shell.texts.endKeyLabel;
  ui::DrawHeader(shell);
  state.visiblePage = 1;
  ui::ApplyPages(shell);
  state::FieldResults typed = ReadEditorField(shell, {kPromptRow, 19, 2, 0x4200});
  switch (typed.keyCode) {
    case kEnter:
      if (typed.value < 1 || typed.value > menus::kEntries) return EditorStep::kSelection;
      return ChooseEntry(shell, typed.value);
    case kDeleteMenuKey:
      return EditorStep::kDeleteMenu;
    case kParentKey:
      return ChooseEntry(shell, menus::kParentEntry);
    case kEndKey:
      state.screenFlags.enterMenuEditor = false;
      return EditorStep::kShowMenu;
    case kShowMenuKey:
      return EditorStep::kShowMenu;  // the menu is still listed: straight back here
    default:
      return EditorStep::kSelection;
  }
}

// Reads the chosen entry and checks that the user may change it; the parent entry leads into
// the parent menu instead.
EditorStep OpenEntry(Shell& shell) {
  state::WorkingEntry& entry = shell.workingEntry;
  int n = entry.recordNumber;
  entry = {};
  entry.recordNumber = n;
  menus::ReadEntry(shell, n);
  if (!entry.title.empty() && entry.securityLevel < shell.state.userLevel) {
    ui::ShowSysMessage(shell, kAccessDenied);
    return EditorStep::kSelection;
  }
  if (n != menus::kParentEntry) return EditorStep::kTitle;
  return entry.fileSpec.empty() ? EditorStep::kSelection : EditorStep::kOpenMenu;
}

// `entrySpec` is the check of the file specification of the entry being edited, made at its
// prompt and read by the prompts after it.
EditorStep RunStep(Shell& shell, EditorStep step, state::SpecParts& entrySpec) {
  switch (step) {
    case EditorStep::kSelection:
      return Selection(shell);
    case EditorStep::kEntry:
      return OpenEntry(shell);
    case EditorStep::kTitle:
      return EditTitle(shell);
    case EditorStep::kDeleteEntry:
      return ConfirmDeleteEntry(shell);
    case EditorStep::kFileSpec:
      return EditFileSpec(shell, entrySpec);
    case EditorStep::kVolumeLabel:
      return EditVolumeLabel(shell, entrySpec);
    case EditorStep::kSecurityLevel:
      return EditSecurityLevel(shell, entrySpec);
    case EditorStep::kWrite:
      WriteEditedEntry(shell);
      return EditorStep::kSelection;
    case EditorStep::kCreate:
      return OfferCreateMenu(shell);
    case EditorStep::kDeleteMenu:
      return DeleteCurrentMenu(shell);
    case EditorStep::kShowMenu:
    case EditorStep::kOpenMenu:
      break;
  }
  return step;
}

}  // namespace

ScreenId RunMenuEditor(Shell& shell) {
  EditorStep step = Begin(shell);
  // An entry's prompts run from its title to its write without leaving the editor, so the check
  // of its file specification lives as long as the editor runs.
  state::SpecParts entrySpec;
  while (step != EditorStep::kShowMenu && step != EditorStep::kOpenMenu) {
    step = RunStep(shell, step, entrySpec);
  }
  if (step == EditorStep::kOpenMenu) {
    shell.state.screenFlags.ForgetMenu();  // another menu is to be opened and listed
    return ScreenId::kOpenMenu;
  }
  // Without an open menu there is nothing to edit and nothing to come back to: the main menu
  // goes on with its own prompt, after the failure it has shown, rather than trying the same
  // open and offering the same failure again and again.
  if (!shell.menuFile) {
    shell.state.screenFlags.enterMenuEditor = false;
    return ScreenId::kPrompt;
  }
  return ScreenId::kShowMenu;
}

}  // namespace editor
