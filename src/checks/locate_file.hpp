#pragma once
// Making a checked file specification reachable: the right medium in the drive (by its volume
// label), the file's directory made current on its drive, and the file found.

#include <string_view>

#include "state/shell.hpp"

namespace checks {

// Checks the text, then locates it. Returns 0 when the file was found, else the number of the
// message to show: the check's 51..54, 58 (no such directory) or 59 (no such file).
int LocateFile(state::Shell& shell, std::string_view text);
// The same for the file specification that the shell's SpecParts describe already.
int LocateFile(state::Shell& shell);

}  // namespace checks
