#pragma once
// The texts of the numbered system messages and notices.

#include <optional>
#include <string>

#include "state/menu_record.hpp"
#include "state/spec_parts.hpp"

namespace ui {

// The text of message `number`, with the parts of the file being located (directory, name,
// extension, drive) or the entry just queued (file specification, volume label) put in;
// nothing for a number that has no text of its own.
std::optional<std::string> MessageText(int number, const state::SpecParts& parts,
                                       const state::MenuRecord& workingEntry);

}  // namespace ui
