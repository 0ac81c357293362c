#pragma once
// DIR [d:][path][name] [/W] [/P]: the entries of a directory as DOS lists them, with the
// volume, the directory's full name and the free space.

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

void RunDir(ProcessorState& state, std::string_view tail);

}  // namespace command
