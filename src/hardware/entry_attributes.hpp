#pragma once
// The attribute bits of a directory entry, as a directory search is asked for them and reports
// them.

#include <cstdint>

namespace pc {

constexpr std::uint8_t kReadOnlyAttribute = 0x01;
constexpr std::uint8_t kVolumeLabelAttribute = 0x08;
constexpr std::uint8_t kDirectoryAttribute = 0x10;

}  // namespace pc
