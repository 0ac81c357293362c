#pragma once
// The editor's prompts: a text on row 24 and a message centred on row 25, and the field that
// follows the prompt text on row 24, whose starting text is what the prompt shows there.

#include <cstdint>
#include <string>

#include "state/shell.hpp"

namespace editor {

constexpr int kPromptRow = 24;
constexpr int kMessageRow = 25;

// Answers that Shift+Tab at the start of a field and Up arrow give: back to the previous prompt.
bool IsBackKey(int keyCode);

void ShowEditorPrompt(state::Shell& shell, const std::string& prompt,
                      const std::string& message = "");

struct FieldPlace {
  int row = kPromptRow;
  int column = 1;
  int length = 1;
  std::uint16_t options = 0x4000;
};
// Reads the field in the normal field settings, or with `colour` as the colour it keeps after
// the field has ended.
state::FieldResults ReadEditorField(state::Shell& shell, const FieldPlace& place);
state::FieldResults ReadEditorField(state::Shell& shell, const FieldPlace& place, int colour);

// An Are-you-sure prompt: the question on row 24 and a one-letter field behind it; true for "Y".
bool Confirmed(state::Shell& shell, const std::string& question);

}  // namespace editor
