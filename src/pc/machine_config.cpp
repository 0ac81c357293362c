/*
 * Turns a 1-based drive number into its host directory, taking relative paths from home; no entry
 * gives an empty path.
 */
#include "pc/machine_config.hpp"

namespace pc {

std::filesystem::path MachineConfig::DriveDirectory(int drive) const {
  const auto& entry = drives.at(static_cast<std::size_t>(drive - 1));
  if (!entry) return {};
  return entry->hostDirectory.is_absolute() ? entry->hostDirectory : home / entry->hostDirectory;
}

}  // namespace pc
