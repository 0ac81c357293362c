#pragma once
// The commands that show and change the environment: SET, PATH and PROMPT.

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

void RunSet(ProcessorState& state, std::string_view tail);
void RunPath(ProcessorState& state, std::string_view tail);
void RunPrompt(ProcessorState& state, std::string_view tail);

}  // namespace command
