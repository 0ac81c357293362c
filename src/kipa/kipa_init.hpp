#pragma once
// `kipa init`: the machine's cold start. Fills resident.bin from machine.toml, clears video
// memory and sets the DOS state (current drive, root directories, the media in the drives).

#include <filesystem>

#include "pc/machine_config.hpp"

namespace kipa {

// Creates (mode 0600) or refills resident.bin, video.bin and dos.bin in `home`. A state file
// that exists with the wrong size is refused before any file is touched.
void InitMachine(const pc::MachineConfig& config, const std::filesystem::path& home);

// Loads home/machine.toml and runs InitMachine; a refused file leaves the home untouched.
void InitHome(const std::filesystem::path& home);

}  // namespace kipa
