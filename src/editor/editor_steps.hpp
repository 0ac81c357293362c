#pragma once
// The menu editor's steps and how the entry prompts lead from one to the next. Each prompt
// ends with one of a few answers; where it goes then depends only on the prompt, the answer and,
// behind a file specification, on the class of what it names.

#include "state/spec_parts.hpp"

namespace editor {

enum class EditorStep {
  kSelection,  // which entry, or F6 / F9 / F10 / F19
  kEntry,      // the entry chosen, read and its access checked
  kTitle,
  kDeleteEntry,  // an emptied title: clear the entry?
  kFileSpec,
  kVolumeLabel,
  kSecurityLevel,
  kWrite,   // the entry into the menu file
  kCreate,  // a menu file that does not exist yet
  kDeleteMenu,
  kShowMenu,  // leaves for the main menu's Show menu
  kOpenMenu,  // leaves for the main menu's Open menu with the working entry
};

enum class Answer {
  kAccepted,  // Enter with a value the prompt takes (for Delete entry: "Y")
  kCleared,   // Enter with an emptied title
  kBack,      // Shift+Tab at the start of the field, or Up arrow
  kAgain,     // a refused value or a key the prompt does not answer (Delete entry: not "Y")
};

// The step after an entry prompt (Title, Delete entry, File specification, Volume label,
// Security level). `specClass` is the class of the entry's checked file specification: a
// statement or internal command has no medium and so no volume label.
EditorStep NextStep(EditorStep prompt, Answer answer, state::CommandClass specClass);

}  // namespace editor
