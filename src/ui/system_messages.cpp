/*
 * Lays a numbered message over the caller's lines: ShowSysMessage saves them, draws the message,
 * plays the tune, waits where the class asks for it, and restores them. The number alone picks
 * tune, wait and which lines are drawn. The shell state has one slot for saved lines, so a second
 * save before the restore replaces the first.
 */
#include "ui/system_messages.hpp"

#include "ui/field_editor.hpp"
#include "ui/message_catalogue.hpp"
#include "ui/screen_frame.hpp"

namespace ui {
namespace {

constexpr int kFirstNotice = 70;
constexpr int kFirstPrompt = 80;
const char kContinuePrompt[] = "Press \x11\xC4\xC4\xD9 to Continue...";  // ◄──┘

struct MessageClass {
  const char* tune;
  int waitSeconds;  // 0 = until a key
};

MessageClass ClassOf(int number) {
  if (number < kFirstNotice) return {"L4O0C", 6};
  if (number < kFirstPrompt) return {"L16O1C", 3};
  return {"L4O2C", 0};
}

}  // namespace

void SaveMessageLines(state::Shell& shell) {
  state::ShellState& state = shell.state;
  state.savedLines = {state.frame.promptText, state.frame.messageText, state.activePage};
  state.activePage = state.visiblePage;
  ApplyPages(shell);
}

void RestoreMessageLines(state::Shell& shell, int number) {
  state::ShellState& state = shell.state;
  state.frame.promptText = state.savedLines.promptText;
  state.frame.messageText = state.savedLines.messageText;
  // The active page is still the page in view here. On page 0 the texts return to the state
  // without being drawn.
  if (state.activePage != 0) {
    if (number >= kFirstPrompt) {
      ShowPromptLine(shell);
    } else {
      ShowMessageLine(shell);
    }
  }
  // The saved page comes back only now, because the lines above had to go to the page in view.
  state.activePage = state.savedLines.activePage;
  ApplyPages(shell);
}

std::optional<int> ShowSysMessage(state::Shell& shell, int number) {
  return ShowSysMessage(shell, number, state::SpecParts{});
}

std::optional<int> ShowSysMessage(state::Shell& shell, int number, const state::SpecParts& file) {
  state::ShellState& state = shell.state;
  SaveMessageLines(shell);
  if (auto text = MessageText(number, file, shell.workingEntry)) {
    state.frame.messageText = *text;
  }
  MessageClass messageClass = ClassOf(number);
  std::string tune = std::string(messageClass.tune) + (number == 71 ? "G" : "");
  // Background 1 gives 17. It must be set just before the drawing, which resets the field settings
  // at its end.
  if (number < kFirstNotice) state.field.colour = state.field.background + 16;  // blinking
  if (number >= kFirstPrompt) {
    state.frame.promptText = kContinuePrompt;
    ShowPromptLine(shell);
  } else {
    ShowMessageLine(shell);
  }
  shell.sound.PlayMusic("MBMLT120X", {tune});
  std::optional<int> keyCode;
  if (state.activePage != 0 || number >= kFirstPrompt) {
    state::FieldSettings wait = DefaultFieldSettings(state);
    wait.length = 0;
    wait.noticeLimit = messageClass.waitSeconds;
    keyCode = FieldEditor(shell, wait).keyCode;
  }
  RestoreMessageLines(shell, number);
  return keyCode;
}

}  // namespace ui
