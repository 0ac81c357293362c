#pragma once
// VOL [d:]: the volume label of a drive's medium.

#include <string>
#include <string_view>

#include "command/processor_state.hpp"

namespace command {

// " Volume in drive C is HARDDISK" or " Volume in drive B has no label".
std::string VolumeLine(int drive, std::string_view label);
// Writes a blank line and the volume line; false (with DOS's message) when the drive has none.
bool ShowVolume(ProcessorState& state, int drive);
void RunVol(ProcessorState& state, std::string_view tail);

}  // namespace command
