#pragma once
// `kipa init`: the machine's cold start. Fills resident.bin from machine.toml, clears video
// memory, sets the DOS state (current drive, root directories, the media in the drives) and
// writes the installation's JOBQ.BAT, the shell alone. The launchers of DARO's programs that
// earlier homes hold on drive C: become program stubs on the way, and the job log takes in
// what the last session's command processor left unlinked.

#include <filesystem>
#include <string>
#include <vector>

#include "hardware/machine_config.hpp"

namespace kipa {

// Writes JOBQ.BAT where JSPEC says (left alone when JSPEC or DSPEC is missing), then creates
// (mode 0600) or refills resident.bin, video.bin and dos.bin in `home`, and links the job
// records that a killed command processor left. A state file that exists with the wrong size is
// refused before any file is touched; a location that is refused or cannot be written is a
// std::runtime_error, and no state file is touched then either. Returns the DOS names of the
// launchers made stubs.
std::vector<std::string> InitMachine(const pc::MachineConfig& config,
                                     const std::filesystem::path& home);

// Loads home/machine.toml and runs InitMachine; a refused file leaves the home untouched.
std::vector<std::string> InitHome(const std::filesystem::path& home);

}  // namespace kipa
