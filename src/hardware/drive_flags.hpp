#pragma once
// The bits of a drive's drive-table byte (the shell's driveFlags), as the loader keeps them for
// each of the drives A..H.

#include <cstdint>

namespace pc {

constexpr std::uint8_t kDriveExists = 0xE0;  // below: no such drive; exactly: no menus from it
constexpr std::uint8_t kDriveVolumeChecked = 0x04;  // the medium's volume label is checked

}  // namespace pc
