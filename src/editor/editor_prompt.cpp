/*
 * Shows prompts on the editor's prompt line and reads the fields behind them. ShowEditorPrompt
 * stores the texts in the shell's frame state before drawing; ReadEditorField starts from the
 * default settings and overrides place, options and colour; Confirmed chains the two.
 */
#include "editor/editor_prompt.hpp"

#include "state/key_codes.hpp"
#include "ui/field_editor.hpp"
#include "ui/screen_frame.hpp"

namespace editor {

using state::Shell;

bool IsBackKey(int keyCode) {
  return keyCode == state::kBackTabCode || keyCode == state::kUpKey;
}

void ShowEditorPrompt(Shell& shell, const std::string& prompt, const std::string& message) {
  shell.state.frame.promptText = prompt;
  shell.state.frame.messageText = message;
  ui::ShowPromptLine(shell);
}

state::FieldResults ReadEditorField(Shell& shell, const FieldPlace& place) {
  return ReadEditorField(shell, place, shell.state.foreColour);
}

state::FieldResults ReadEditorField(Shell& shell, const FieldPlace& place, int colour) {
  state::FieldSettings field = ui::DefaultFieldSettings(shell.state);
  field.row = place.row;
  field.column = place.column;
  field.length = place.length;
  field.options = place.options;
  field.colour = colour;
  return ui::FieldEditor(shell, field);
}

bool Confirmed(Shell& shell, const std::string& question) {
  constexpr std::uint16_t kLetterAnswer = 0x4D00;
  // The suffix counts towards the field's position: a prompt of 10 characters puts the field at
  // column 2 + 10 + 1 = 13.
  std::string prompt = question + shell.texts.confirmSuffix;
  ShowEditorPrompt(shell, prompt);
  // The field stands one blank behind the question.
  int column = 2 + static_cast<int>(prompt.size()) + 1;
  // Any text other than a capital Y, an empty one included, counts as no.
  return ReadEditorField(shell, {kPromptRow, column, 1, kLetterAnswer}).text == "Y";
}

}  // namespace editor
