#pragma once
// REN/RENAME [d:][path]old new: renames files in their directory; '?' and '*' in the new name
// keep the old name's characters at their places ("REN *.TXT *.BAK").

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

void RunRename(ProcessorState& state, std::string_view tail);

}  // namespace command
