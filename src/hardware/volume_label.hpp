#pragma once
// A medium's volume label as DOS keeps it: at most 11 characters, upper case, none of the
// characters DOS refuses in a label.

#include <string>
#include <string_view>

namespace pc {

// The label in the upper case DOS keeps. Throws std::invalid_argument, saying why, for more
// than 11 characters, a blank at either end, or a character a label cannot hold.
std::string CheckVolumeLabel(std::string_view label);

}  // namespace pc
