#pragma once
// The prompt of the command processor from the PROMPT variable: $P the current drive and
// directory, $G >, $L <, $B |, $Q =, $N the current drive, $T the time, $D the date,
// $_ a new line, $$ a $. Any other character after $ stands for nothing.

#include <string>
#include <string_view>

#include "base/clock.hpp"
#include "hardware/drives.hpp"

namespace command {

inline constexpr std::string_view kDefaultPrompt = "$n$g";

std::string ExpandPrompt(std::string_view prompt, const pc::Drives& drives, const pc::Clock& clock);

}  // namespace command
