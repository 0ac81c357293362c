#pragma once
// The capacity a drive or a medium may be given ("360K", "1.44M", or a number of KB), so that a
// diskette reports its own size and free space instead of the host file system's. Space is
// counted as DOS counts it, in allocation units: a file takes its size rounded up to whole
// units, a directory below the root one unit for each unit's worth of its 32-byte entries.

#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

constexpr std::uint32_t kMaxCapacityKb = 2 * 1024 * 1024;  // 2 GB, the largest FAT16 volume

// The data area of a medium: what remains for files and directories.
struct DiskFormat {
  std::uint32_t unitBytes = 0;
  std::uint64_t units = 0;
};

// A diskette of a standard size (360K, 720K, 1.2M, 1.44M, 2.88M) has the allocation unit and
// the data area its format leaves beside the boot sector, the FATs and the root directory, as
// DOS reports them (354 units of 1 KB on a 360K diskette). Any other size is all data area, in
// units of 512 bytes, doubled as often as needed to keep it within 65,536 units.
DiskFormat FormatOf(std::uint32_t capacityKb);

// "360K", "1.44M", "1.2m", "720" (KB), in 1..kMaxCapacityKb; throws std::invalid_argument with
// what is wrong.
std::uint32_t ParseCapacity(std::string_view text);
// The text that names a capacity: "360K", "1.44M", "100K".
std::string CapacityText(std::uint32_t capacityKb);
// How a capacity is written, for the messages that refuse one.
inline constexpr std::string_view kCapacityForm =
    "a size such as \"360K\", \"1.44M\" or a number of KB from 1 to 2097152";

}  // namespace pc
