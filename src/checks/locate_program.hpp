#pragma once
// Finding one of the programs the shell starts, through the environment.

#include <string>

#include "state/shell.hpp"
#include "state/spec_parts.hpp"

namespace checks {

// Looks up "E" + key + "SPEC=", then key + "SPEC=", checks the value + suffix as a file
// specification and reads key + "VOL=" for a volume-checked drive. Returns the check's parts;
// a refused location (resultCode not 0) has been shown. The volume label is left in the
// working entry. Neither variable found: run-time failure 200.
state::SpecParts LocateProgram(state::Shell& shell, const std::string& key,
                               const std::string& suffix);

}  // namespace checks
