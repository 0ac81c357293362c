#include "editor/entry_fields.hpp"

#include <string>

#include "checks/locate_file.hpp"
#include "checks/validate_spec.hpp"
#include "editor/editor_prompt.hpp"
#include "editor/entry_cell.hpp"
#include "hardware/drive_flags.hpp"
#include "state/key_codes.hpp"
#include "ui/colours.hpp"
#include "ui/system_messages.hpp"

namespace editor {

using state::CommandClass;
using state::Shell;

namespace {

constexpr int kParentKey = state::FunctionKey(9);
constexpr std::size_t kSpecLineLength = 68;
constexpr int kContinuationLength = 58;
// Prompt texts start in column 2, so a field lies at 2 plus the length of its label: "Filespec: "
// has 10 characters and gives 12, "Volume ID: " has 11 and gives 13, "Security Level (0-9): " has
// 22 and gives 24. Changing a label means moving its field.
constexpr int kSpecColumn = 12;
constexpr std::uint16_t kSpecOptions = 0x4400;
constexpr std::uint16_t kNumberOptions = 0x4200;

// What a field that only Enter accepts answers when it did not end with Enter.
Answer OtherKey(int keyCode) {
  return IsBackKey(keyCode) ? Answer::kBack : Answer::kAgain;
}

// Characters 69 on of a long file spec on row 25 from column 12, blanks around them.
void ShowSpecContinuation(Shell& shell, const std::string& spec) {
  const state::ShellState& state = shell.state;
  std::uint8_t normal = ui::Attribute(state.foreColour, state.backColour);
  // substr throws if the text is shorter than 68 characters, so this may only be called for a
  // longer one.
  std::string rest = spec.substr(kSpecLineLength);
  // The row is written from column 2, so 10 blanks bring the rest of the text to column 12, under
  // the first line.
  std::string row = std::string(kSpecColumn - 2, ' ') + rest;
  // Exactly 78 cells, columns 2 to 79: a short rest is padded, which clears the message row, and a
  // long one is cut.
  row.resize(78, ' ');
  for (std::size_t i = 0; i < row.size(); ++i) {
    shell.video.WriteCell(state.activePage, kMessageRow, 2 + static_cast<int>(i),
                          static_cast<std::uint8_t>(row[i]), normal);
  }
}

struct TypedSpec {
  std::string text;
  int keyCode = 0;
};

// The first line, and when it is full and ended with Enter the second line on row 25; the key
// that counts is the one that ended the last line read.
TypedSpec ReadSpec(Shell& shell) {
  state::FieldResults first = ReadEditorField(
      shell, {kPromptRow, kSpecColumn, static_cast<int>(kSpecLineLength), kSpecOptions});
  TypedSpec typed{first.text, first.keyCode};
  // With 67 characters the input ends here; with exactly 68 the second line is always asked for,
  // and Enter on an empty one adds nothing.
  if (typed.keyCode != state::kEnterCode || typed.text.size() != kSpecLineLength) return typed;
  state::FieldResults second =
      ReadEditorField(shell, {kMessageRow, kSpecColumn, kContinuationLength, 0x4000});
  typed.text += second.text;
  // Leaving the second line with another key than Enter makes the caller drop both lines, not just
  // the second.
  typed.keyCode = second.keyCode;
  return typed;
}

// A file the host has where DOS sees none (a symbolic link that leads off the drive) is not
// found when the job runs: such an entry is refused now, with the message its run would give.
// A file that is not there at all may be installed later, and is taken as before. A menu file
// may be one still to be created, and a medium whose label is checked may be elsewhere while
// the menu is edited: neither is looked up.
bool LooksUpFile(const state::SpecParts& parts) {
  return parts.commandClass >= CommandClass::kProgram &&
         parts.commandClass != CommandClass::kMenuFile &&
         (parts.driveFlags & pc::kDriveVolumeChecked) == 0;
}

// 0, or the message that refuses the file specification.
int CheckSpec(Shell& shell, const std::string& text, state::SpecParts& parts) {
  parts = checks::ValidateSpec(shell, text);
  if (parts.resultCode != 0 || !LooksUpFile(parts)) return parts.resultCode;
  std::string file = parts.driveText + parts.directory + parts.name + parts.extension;
  if (!shell.dos.HidesFile(file)) return 0;
  return checks::LocateFile(shell, parts);
}

}  // namespace

bool IsValidVolumeLabel(std::string_view label, std::uint8_t driveFlags) {
  if (checks::FindDelimiter(label) != 0) return false;
  if (label.find('.') != std::string_view::npos) return false;
  return !label.empty() || (driveFlags & pc::kDriveVolumeChecked) == 0;
}

bool IsSecurityLevel(int value) {
  return value >= 0 && value <= 9;
}

// Picks its steps itself instead of going through NextStep, because F9 leads to kOpenMenu, which
// no Answer stands for. The other results agree with the kTitle case there.
EditorStep EditTitle(Shell& shell) {
  state::WorkingEntry& entry = shell.workingEntry;
  const state::ShellState& state = shell.state;
  int n = entry.recordNumber;
  // The title stays highlighted through the later prompts of the entry; the Write step draws it in
  // the normal colours again.
  DrawTitle(shell, n, entry.title, ui::Attribute(state.highlightColour, state.backColour));
  ShowEditorPrompt(shell, "Enter Menu Name", shell.texts.menuKeyLabel);
  TitleCell cell = TitleCellOf(n);
  state::FieldResults typed =
      ReadEditorField(shell, {cell.row, cell.column, kTitleWidth, 0x4000}, state.highlightColour);
  if (typed.keyCode == state::kEnterCode) {
    // The stored title is kept here, so that declining the deletion brings it back at the title
    // prompt.
    if (typed.text.empty()) return EditorStep::kDeleteEntry;
    entry.title = typed.text;
    return EditorStep::kFileSpec;
  }
  if (IsBackKey(typed.keyCode)) {
    // Draws the stored title over whatever was typed, as the entry is left unchanged.
    DrawTitleNormal(shell, n, entry.title);
    return EditorStep::kSelection;
  }
  // Into the menu the entry names, edited in its turn.
  if (typed.keyCode == kParentKey && !entry.fileSpec.empty()) return EditorStep::kOpenMenu;
  return EditorStep::kTitle;
}

EditorStep ConfirmDeleteEntry(Shell& shell) {
  // What follows this prompt does not depend on a file specification.
  if (!Confirmed(shell, "DELETE ENTRY"))
    return NextStep(EditorStep::kDeleteEntry, Answer::kAgain, CommandClass{});
  state::WorkingEntry& entry = shell.workingEntry;
  entry.title.clear();
  entry.volumeId.clear();
  entry.fileSpec.clear();
  entry.securityLevel = 0;
  return NextStep(EditorStep::kDeleteEntry, Answer::kAccepted, CommandClass{});
}

EditorStep EditFileSpec(Shell& shell, state::SpecParts& entrySpec) {
  state::WorkingEntry& entry = shell.workingEntry;
  ShowEditorPrompt(shell, "Filespec: " + entry.fileSpec.substr(0, kSpecLineLength));
  if (entry.fileSpec.size() > kSpecLineLength) ShowSpecContinuation(shell, entry.fileSpec);
  TypedSpec typed = ReadSpec(shell);
  if (typed.keyCode != state::kEnterCode) {
    return NextStep(EditorStep::kFileSpec, OtherKey(typed.keyCode), entrySpec.commandClass);
  }
  state::SpecParts parts;
  if (int refused = CheckSpec(shell, typed.text, parts); refused != 0) {
    ui::ShowSysMessage(shell, refused, parts);
    return NextStep(EditorStep::kFileSpec, Answer::kAgain, parts.commandClass);
  }
  entry.fileSpec = typed.text;
  entrySpec = parts;
  if (parts.commandClass < CommandClass::kProgram) entry.volumeId.clear();
  return NextStep(EditorStep::kFileSpec, Answer::kAccepted, parts.commandClass);
}

EditorStep EditVolumeLabel(Shell& shell, const state::SpecParts& entrySpec) {
  state::WorkingEntry& entry = shell.workingEntry;
  ShowEditorPrompt(shell, "Volume ID: " + entry.volumeId);
  state::FieldResults typed = ReadEditorField(shell, {kPromptRow, 13, 11, 0x4000});
  if (typed.keyCode != state::kEnterCode) {
    return NextStep(EditorStep::kVolumeLabel, OtherKey(typed.keyCode), entrySpec.commandClass);
  }
  if (!IsValidVolumeLabel(typed.text, entrySpec.driveFlags)) {
    ui::ShowSysMessage(shell, kInvalidVolumeLabel);
    return NextStep(EditorStep::kVolumeLabel, Answer::kAgain, entrySpec.commandClass);
  }
  entry.volumeId = typed.text;
  return NextStep(EditorStep::kVolumeLabel, Answer::kAccepted, entrySpec.commandClass);
}

EditorStep EditSecurityLevel(Shell& shell, const state::SpecParts& entrySpec) {
  state::WorkingEntry& entry = shell.workingEntry;
  // The level follows the prompt, so that Enter alone keeps it.
  ShowEditorPrompt(shell, "Security Level (0-9): " + std::to_string(entry.securityLevel));
  state::FieldResults typed = ReadEditorField(shell, {kPromptRow, 24, 1, kNumberOptions});
  if (typed.keyCode != state::kEnterCode) {
    return NextStep(EditorStep::kSecurityLevel, OtherKey(typed.keyCode), entrySpec.commandClass);
  }
  // A text that is no plain number, such as "," or an emptied field, has the value 0.
  if (!IsSecurityLevel(typed.value)) {
    ui::ShowSysMessage(shell, kLevelOutOfRange);
    return NextStep(EditorStep::kSecurityLevel, Answer::kAgain, entrySpec.commandClass);
  }
  entry.securityLevel = typed.value;
  return NextStep(EditorStep::kSecurityLevel, Answer::kAccepted, entrySpec.commandClass);
}

}  // namespace editor
