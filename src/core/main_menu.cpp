#include "core/main_menu.hpp"

#include <optional>
#include <string>

#include "checks/locate_file.hpp"
#include "core/main_menu_command.hpp"
#include "core/main_menu_list.hpp"
#include "menus/menu_file_store.hpp"
#include "state/error_trap.hpp"
#include "state/key_codes.hpp"
#include "ui/colours.hpp"
#include "ui/field_edit_state.hpp"
#include "ui/field_editor.hpp"
#include "ui/screen_frame.hpp"
#include "ui/sign_off_user.hpp"
#include "ui/system_messages.hpp"

namespace core {

using state::FieldSettings;
using state::MenuSlot;
using state::QueueMode;
using state::ScreenId;
using state::Shell;
using state::ShellState;

namespace {

constexpr int kReadCurrentMenuStep = 520;
constexpr int kOpenMenuStep = 530;
constexpr int kHomeMenuStep = 700;

constexpr int kCommandRow = 24;
constexpr int kCommandColumn = 12;
constexpr int kCommandLength = 68;
constexpr int kContinuationLength = 58;
constexpr std::uint16_t kCommandOptions = 0x4400;
constexpr int kQueueEmpty = 73;
constexpr int kAccessDenied = 11;
const char kCommandPrompt[] = "Command \x10";  // ►

// Key codes of the function keys the main menu answers.
enum Key : int {
  kEnter = state::kEnterCode,
  kMessageQueueKey = state::FunctionKey(7),
  kJobQueueKey = state::FunctionKey(8),
  kParentKey = state::FunctionKey(9),
  kSignOffKey = state::FunctionKey(10),
  kModeKey = state::FunctionKey(18),      // Shift+F8
  kHomeMenuKey = state::FunctionKey(19),  // Shift+F9
  kEditorKey = state::FunctionKey(29),    // Ctrl+F9
  kReleaseKey = state::FunctionKey(38),   // Alt+F8
};

// Built afresh for each prompt, so that it always names the mode in force.
std::string FunctionKeyText(const Shell& shell) {
  const char* modeWord = shell.state.queueMode == QueueMode::kExecute ? "Execute" : "Queue";
  return std::string("F7 MSGQ  F8 JOBQ  F18 ") + modeWord + "  F38 Rel JOBQ" +
         shell.texts.menuKeyLabel + "  F10 Sign-Off";
}

// The prompt, or the menu editor when it is to be entered; the editor learns what the open
// gave, 0 when it succeeded or none was made, and the menu it checked.
ScreenId HandOver(ShellState& state, const checks::LocatedFile& open) {
  if (!state.screenFlags.enterMenuEditor) return ScreenId::kPrompt;
  state.messageNumber = open.result;
  state.menuOpenSpec = open.parts;
  return ScreenId::kMenuEditor;
}

// The list when page 1 does not hold it yet, then on.
ScreenId ListAndHandOver(Shell& shell) {
  ShellState& state = shell.state;
  if (!state.screenFlags.menuListOnPage1) {
    DrawMenuList(shell);
    state.screenFlags.menuListOnPage1 = true;
  }
  return HandOver(state, {});
}

void ReadCurrentMenuInto(state::WorkingEntry& entry, const state::ResidentArea& area) {
  MenuSlot slot = area.ReadCurrentMenu();
  entry.title = slot.title;
  entry.volumeId = slot.volumeId;
  entry.fileSpec = slot.fileSpec;
  entry.securityLevel = slot.securityLevel;
}

struct CommandLine {
  std::string text;
  int value = 0;
  int keyCode = 0;
};

state::FieldResults RunField(Shell& shell, int row, int length, std::uint16_t options) {
  FieldSettings field = ui::DefaultFieldSettings(shell.state);
  field.row = row;
  field.column = kCommandColumn;
  field.length = length;
  field.options = options;
  return ui::FieldEditor(shell, field);
}

// A full first field ended by Enter goes on in a second field on row 25, so that a command
// line may be up to 126 characters long.
CommandLine ReadCommandLine(Shell& shell) {
  ShellState& state = shell.state;
  state::FieldResults first = RunField(shell, kCommandRow, kCommandLength, kCommandOptions);
  CommandLine line{first.text, first.value, first.keyCode};
  if (line.text.size() != kCommandLength || line.keyCode != kEnter) return line;
  std::uint8_t normal = ui::Attribute(state.foreColour, state.backColour);
  shell.video.WriteRepeated(state.visiblePage, 25, 2, ' ', normal, 78);
  state::FieldResults second = RunField(shell, 25, kContinuationLength, 0x4000);
  line.text += second.text;
  line.value = ui::FieldValue(line.text);  // of the whole line, not of its second part
  line.keyCode = second.keyCode;
  return line;
}

ScreenId ReturnHome(Shell& shell) {
  bool changed = false;
  shell.trap.Step(kHomeMenuStep,
                  [&] { changed = shell.area.ReturnToHomeMenu(shell.currentMenu.title); });
  if (changed) shell.state.screenFlags.ForgetMenu();
  return ScreenId::kShowMenu;
}

ScreenId ActOnCommandLine(Shell& shell, const CommandLine& line) {
  ShellState& state = shell.state;
  switch (line.keyCode) {
    case kEnter:
      return SubmitCommandLine(shell, line.text, line.value);
    case kMessageQueueKey:
      return ScreenId::kMessageQueue;
    case kJobQueueKey:
      return ScreenId::kJobQueue;
    case kParentKey:
      return SelectEntry(shell, menus::kParentEntry);
    case kSignOffKey:
      ui::SignOffUser(shell, pc::SignEventKind::kSignOff);
      return ScreenId::kSignOff;
    case kModeKey:
      state.queueMode =
          state.queueMode == QueueMode::kExecute ? QueueMode::kQueue : QueueMode::kExecute;
      return SubmitCommandLine(shell, line.text, line.value);
    case kHomeMenuKey:
      return ReturnHome(shell);
    case kEditorKey:
      if (state.userLevel != 0) return RefuseWith(shell, kAccessDenied);
      state.screenFlags.enterMenuEditor = true;
      state.messageNumber = 0;
      // Without an open menu file the menu is opened again, so that the editor learns why:
      // a file that does not exist yet is offered to be created. The editor leaves for good
      // when there is still no open menu after it, so the failed open does not come back.
      if (!shell.menuFile) return ScreenId::kShowMenu;
      return ScreenId::kMenuEditor;
    case kReleaseKey:
      if (state.jobCount > 0) return ScreenId::kDispatch;
      return RefuseWith(shell, kQueueEmpty);
    default:
      return ScreenId::kPrompt;
  }
}

}  // namespace

ScreenId ShowMenu(Shell& shell) {
  ShellState& state = shell.state;
  state.activePage = 1;
  ui::ApplyPages(shell);
  if (!state.screenFlags.frameOnPage1) {
    ui::DrawScreenFrame(shell);
    state.screenFlags.frameOnPage1 = true;
  }
  if (state.screenFlags.menuFileOpen) return ListAndHandOver(shell);
  shell.trap.Step(kReadCurrentMenuStep,
                  [&] { ReadCurrentMenuInto(shell.workingEntry, shell.area); });
  return OpenMenuScreen(shell);
}

ScreenId OpenMenuScreen(Shell& shell) {
  ShellState& state = shell.state;
  std::optional<checks::LocatedFile> menu;
  shell.trap.Step(kOpenMenuStep, [&] { menu = menus::OpenMenu(shell); });
  if (menu && menu->result == 0) {
    state.screenFlags.menuFileOpen = true;
    return ListAndHandOver(shell);
  }
  // The previous menu stays in use, and the list on screen keeps showing it.
  if (!menu) return HandOver(state, {});  // the trap's Ignore: nothing was opened
  ui::ShowSysMessage(shell, menu->result, menu->parts);
  return HandOver(state, *menu);
}

ScreenId Prompt(Shell& shell) {
  ShellState& state = shell.state;
  state.frame.headerTitle = shell.currentMenu.title;
  state.frame.messageText = FunctionKeyText(shell);
  state.frame.promptText = kCommandPrompt;
  ui::DrawHeader(shell);
  state.visiblePage = 1;
  ui::ApplyPages(shell);
  shell.video.WritePort(dos::kColourSelectPort, static_cast<std::uint8_t>(state.borderColour));
  return ActOnCommandLine(shell, ReadCommandLine(shell));
}

}  // namespace core
