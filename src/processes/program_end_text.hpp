#pragma once
// How a program ended, as one word and a number ("exit 3", "signal 11"), for the files of the
// machine home that keep it.

#include <optional>
#include <string>
#include <string_view>

#include "processes/host_program.hpp"

namespace pc {

std::string ProgramEndText(const ProgramEnd& end);

// Nothing for a text that ProgramEndText does not give: an unknown word, a number out of
// range, anything more.
std::optional<ProgramEnd> ParseProgramEndText(std::string_view text);

}  // namespace pc
