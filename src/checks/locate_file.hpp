#pragma once
// Making a checked file specification reachable: the right medium in the drive (by its volume
// label), the file's directory made current on its drive, and the file found.

#include <string_view>

#include "state/shell.hpp"
#include "state/spec_parts.hpp"

namespace checks {

// A text checked as a file specification, and then located.
struct LocatedFile {
  state::SpecParts parts;  // what the check found, also when the location failed
  // 0 when the file was found, else the number of the message to show: the check's 51..54,
  // 58 (no such directory) or 59 (no such file).
  int result = 0;
};

// Checks the text, then locates it, on the medium that the working entry's volume label names.
LocatedFile LocateFile(state::Shell& shell, std::string_view text);
// The same for a file specification checked already: 0, 58 or 59.
int LocateFile(state::Shell& shell, const state::SpecParts& file);

}  // namespace checks
