#pragma once
// The drive table: one byte for each of the drives A..H that says whether the drive exists and
// what may be done with it. The resident area holds it; `daro menu` and the loader's checks,
// which run without one, make it from the machine's configuration.

#include <array>
#include <cstdint>

#include "hardware/drive_flags.hpp"

namespace state {

struct DriveTable {
  static constexpr int kDrives = 8;  // A..H
  // Below it the drive does not exist; exactly it, the drive exists but holds no menus.
  static constexpr std::uint8_t kExists = pc::kDriveExists;

  std::array<std::uint8_t, kDrives> bytes{};

  // The byte of drive n (1 = A); a drive beyond the table is no drive at all.
  constexpr std::uint8_t Flags(int drive) const {
    if (drive < 1 || drive > kDrives) return 0;
    return bytes[static_cast<std::size_t>(drive - 1)];
  }
};

}  // namespace state
