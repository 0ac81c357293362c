/*
 * Asks for a month and a year in a loop where each prompt returns the step to run next, so the
 * operator can move between them until one returns kDone. Both prompts share AskNumber, which
 * shows the current value and lets it be edited in place. An accepted value goes into
 * shell.signOff at once, so a month already taken stays even if the year is then abandoned.
 */
#include "signoff/month_year_entry.hpp"

#include <string>

#include "state/key_codes.hpp"
#include "ui/field_editor.hpp"
#include "ui/screen_frame.hpp"

namespace signoff {

using state::SignOffState;

namespace {

constexpr int kPromptRow = 24;
constexpr std::uint16_t kNumberOptions = 0x4200;  // digits only, Caps Lock on
constexpr int kNoticeSeconds = 30;

enum EntryKey : int {
  kEnter = state::kEnterCode,
  kNoticeLimit = state::kNoticeCode,
  kTab = state::kTabCode,
  kShiftTab = state::kBackTabCode,
  kUp = state::kUpKey,
  kDown = state::kDownKey,
  kEndEntryKey = state::FunctionKey(10),
};

enum class Step { kMonth, kYear, kDone };

// Shows the prompt with the value on show after it, and edits that value in place.
state::FieldResults AskNumber(state::Shell& shell, const std::string& prompt, int shown,
                              int length) {
  state::ShellState& state = shell.state;
  state.frame.promptText = prompt + " " + std::to_string(shown);
  ui::ShowPromptLine(shell);
  state::FieldSettings field = ui::DefaultFieldSettings(state);
  field.row = kPromptRow;
  // Puts the field on the first digit of the value: the 19-character month prompt starts in column
  // 2 and one blank follows it, so the field starts in column 22.
  field.column = 2 + static_cast<int>(prompt.size()) + 1;
  field.length = length;
  field.options = kNumberOptions;
  field.noticeLimit = kNoticeSeconds;
  state::FieldResults results = ui::FieldEditor(shell, field);
  shell.signOff.lastKey = results.keyCode;
  return results;
}

// Running out of notice time counts as Enter, but the value must still pass the range check.
bool Accepts(int keyCode) {
  return keyCode == kEnter || keyCode == kNoticeLimit;
}

Step AskMonth(state::Shell& shell) {
  SignOffState& signOff = shell.signOff;
  state::FieldResults answer = AskNumber(shell, "Enter Month (1-12) ", signOff.shownMonth, 2);
  int key = answer.keyCode;
  int value = answer.value;
  // The keys that leave or change prompts are tested before the value, so whatever was typed is
  // dropped and the shown month stays.
  if (key == kEndEntryKey || key == kShiftTab || key == kUp) return Step::kDone;
  if (key == kTab || key == kDown) return Step::kYear;
  if (Accepts(key) && value >= 1 && value <= 12) {
    signOff.shownMonth = value;
    return Step::kYear;
  }
  // A value out of range or an unexpected key asks again, with the unchanged month back in the
  // prompt.
  return Step::kMonth;
}

Step AskYear(state::Shell& shell) {
  SignOffState& signOff = shell.signOff;
  state::FieldResults answer =
      AskNumber(shell, "Enter Year (1980-2099) ", signOff.shownYear + 1900, 4);
  int key = answer.keyCode;
  int value = answer.value;
  if (key == kEndEntryKey || key == kTab || key == kDown) return Step::kDone;
  if (key == kShiftTab || key == kUp) return Step::kMonth;
  if (Accepts(key) && value >= 1980 && value <= 2099) {
    // Years are stored counting from 1900, so 2024 is kept as 124.
    signOff.shownYear = value - 1900;
    return Step::kDone;
  }
  return Step::kYear;
}

}  // namespace

void EnterMonthAndYear(state::Shell& shell) {
  state::ShellState& state = shell.state;
  // AskNumber overwrites the prompt text, so it is saved here and restored after the last prompt.
  std::string keptPrompt = state.frame.promptText;
  Step step = Step::kMonth;
  while (step != Step::kDone) step = step == Step::kMonth ? AskMonth(shell) : AskYear(shell);
  shell.signOff.signOnLength = 0;
  state.frame.promptText = keptPrompt;
  state.visiblePage = 1;  // not on view: the prompt and message lines are drawn again
}

}  // namespace signoff
