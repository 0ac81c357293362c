#pragma once
// The commands that show or set one of the processor's switches or facts: BREAK, VERIFY, VER,
// and those of the console: CLS, CTTY.

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

void RunBreak(ProcessorState& state, std::string_view tail);
void RunVerify(ProcessorState& state, std::string_view tail);
void RunVersion(ProcessorState& state, std::string_view tail);
void RunClearScreen(ProcessorState& state, std::string_view tail);
void RunConsoleDevice(ProcessorState& state, std::string_view tail);

}  // namespace command
