#pragma once
// The texts of the numbered system messages and notices.

#include <optional>
#include <string>

#include "checks/spec_parts.hpp"
#include "menus/menu_record.hpp"

namespace ui {

// The text of message `number`, with the parts of the file being located (directory, name,
// extension, drive) or the entry just queued (file specification, volume label) put in;
// nothing for a number that has no text of its own.
std::optional<std::string> MessageText(int number, const checks::SpecParts& parts,
                                       const menus::MenuRecord& workingEntry);

}  // namespace ui
