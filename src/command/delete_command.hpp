#pragma once
// DEL/ERASE [d:][path]name: removes files, wildcards allowed; all the files of a directory
// only after "Are you sure (Y/N)?" is answered Y.

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

void RunDelete(ProcessorState& state, std::string_view tail);

}  // namespace command
