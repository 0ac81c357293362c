#pragma once
// Finding one of the programs the shell starts, through the environment.

#include <string>

#include "state/shell.hpp"

namespace checks {

// Looks up "E" + key + "SPEC=", then key + "SPEC=", checks the value + suffix as a file
// specification and reads key + "VOL=" for a volume-checked drive. Returns 0 or the check's
// message number (already shown); the parts are left in the shell's SpecParts and the volume
// label in its working entry. Neither variable found: run-time failure 200.
int LocateProgram(state::Shell& shell, const std::string& key, const std::string& suffix);

}  // namespace checks
