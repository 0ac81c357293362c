#pragma once
// DATE and TIME: the machine's date and time of day, shown as DOS shows them. They come from
// the host's clock, which this program does not set: a new date or time is refused.

#include <string>
#include <string_view>

#include "command/processor_state.hpp"

namespace command {

std::string DateText(const pc::DateTime& now);  // "Tue 12-22-2026"
std::string TimeText(const pc::DateTime& now);  // " 9:30:00.00"
void RunDate(ProcessorState& state, std::string_view tail);
void RunTime(ProcessorState& state, std::string_view tail);

}  // namespace command
