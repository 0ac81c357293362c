#pragma once
// The prompts for the fields of one entry, each on the working entry: its title (in the
// entry's cell), the clearing of an entry, its file specification (with a second line for a
// long one), its volume label and its security level. Each gives the step that comes next;
// nothing reaches the menu file before the Write step. The check of the file specification
// that EditFileSpec accepts (`entrySpec`) serves the prompts after it: what that file
// specification names decides the volume label's rule and the way back.

#include <cstdint>
#include <string_view>

#include "editor/editor_steps.hpp"
#include "state/shell.hpp"
#include "state/spec_parts.hpp"

namespace editor {

constexpr int kInvalidVolumeLabel = 50;
constexpr int kLevelOutOfRange = 1;

EditorStep EditTitle(state::Shell& shell);
EditorStep ConfirmDeleteEntry(state::Shell& shell);
EditorStep EditFileSpec(state::Shell& shell, state::SpecParts& entrySpec);
EditorStep EditVolumeLabel(state::Shell& shell, const state::SpecParts& entrySpec);
EditorStep EditSecurityLevel(state::Shell& shell, const state::SpecParts& entrySpec);

// A label may hold no delimiter and no point, and may be empty only on a drive whose medium's
// label is not checked; "*" (any diskette) is a label like any other.
bool IsValidVolumeLabel(std::string_view label, std::uint8_t driveFlags);
// Whether a field value is a security level, 0..9.
bool IsSecurityLevel(int value);

}  // namespace editor
