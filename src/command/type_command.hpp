#pragma once
// TYPE [d:][path]name: a file's bytes on the console as they are, up to the first Ctrl+Z.

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

void RunType(ProcessorState& state, std::string_view tail);

}  // namespace command
