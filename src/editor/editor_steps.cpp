/*
 * Holds the order of the entry prompts as one pure function: accepting moves on towards the write,
 * going back retraces the path, and a refused answer asks again, at the title if it was a
 * deletion. Nothing is read from the screen or stored here; the editor's loop runs whichever step
 * comes back.
 */
#include "editor/editor_steps.hpp"

namespace editor {

using state::CommandClass;

namespace {

// Relies on the order of the enumerators: a class placed below kProgram gets no volume label
// prompt.
bool NeedsVolumeLabel(CommandClass specClass) {
  return specClass >= CommandClass::kProgram;
}

}  // namespace

EditorStep NextStep(EditorStep prompt, Answer answer, CommandClass specClass) {
  switch (prompt) {
    case EditorStep::kTitle:
      if (answer == Answer::kAccepted) return EditorStep::kFileSpec;
      if (answer == Answer::kCleared) return EditorStep::kDeleteEntry;
      if (answer == Answer::kBack) return EditorStep::kSelection;
      return EditorStep::kTitle;
    case EditorStep::kDeleteEntry:
      return answer == Answer::kAccepted ? EditorStep::kWrite : EditorStep::kTitle;
    case EditorStep::kFileSpec:
      if (answer == Answer::kAccepted) {
        return NeedsVolumeLabel(specClass) ? EditorStep::kVolumeLabel : EditorStep::kSecurityLevel;
      }
      return answer == Answer::kBack ? EditorStep::kTitle : EditorStep::kFileSpec;
    case EditorStep::kVolumeLabel:
      if (answer == Answer::kAccepted) return EditorStep::kSecurityLevel;
      return answer == Answer::kBack ? EditorStep::kFileSpec : EditorStep::kVolumeLabel;
    case EditorStep::kSecurityLevel:
      if (answer == Answer::kAccepted) return EditorStep::kWrite;
      if (answer != Answer::kBack) return EditorStep::kSecurityLevel;
      // The same test as on the way forward, so that Back does not land on a volume label prompt
      // that was skipped.
      return NeedsVolumeLabel(specClass) ? EditorStep::kVolumeLabel : EditorStep::kFileSpec;
    default:
      return prompt;  // the other steps decide for themselves
  }
}

}  // namespace editor
