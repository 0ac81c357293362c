#pragma once
// The directory commands: CD/CHDIR (show or change a drive's current directory), MD/MKDIR and
// RD/RMDIR.

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

void RunChangeDirectory(ProcessorState& state, std::string_view tail);
void RunMakeDirectory(ProcessorState& state, std::string_view tail);
void RunRemoveDirectory(ProcessorState& state, std::string_view tail);

}  // namespace command
