#pragma once
// The loader's blocks as a cold start of the machine finds them, made from machine.toml.

#include <cstdint>
#include <span>

#include "hardware/machine_config.hpp"

namespace kipa {

// Writes all of resident.bin (pc::resident::kFileSize bytes): nobody signed on, no message
// status, both menu slots, the user table, the settings, the drive table, no message-queue
// update day, an empty message list. Every byte the layout leaves unused is 0.
void FillResident(const pc::MachineConfig& config, std::span<std::uint8_t> bytes);

}  // namespace kipa
