#pragma once
// FOR %%V IN (set) DO command: runs the command once for each member of the set, with the
// variable replaced by the member. A member with wildcards stands for the files it matches.
// The variable is written %%V in a batch file and %V when typed; either form is taken.

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

void RunFor(ProcessorState& state, std::string_view tail);

}  // namespace command
