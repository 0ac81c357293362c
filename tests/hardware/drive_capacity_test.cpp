/*
 * Checks how a capacity text becomes kilobytes, and how kilobytes become allocation units and text
 * again.
 */
#include "hardware/drive_capacity.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(DriveCapacityTest, ParsesDisketteNamesAndKilobytes) {
  // An M name stands for a diskette format, not for a multiple of 1024: 1.44M is 1440, and 1.5M is
  // refused below.
  struct Case {
    const char* text;
    std::uint32_t kb;
  } cases[] = {{"360K", 360},  {"360k", 360}, {"1.44M", 1440},     {"1.44m", 1440},
               {"1.2M", 1200}, {"720K", 720}, {"2.88M", 2880},     {"7", 7},
               {"100K", 100},  {"1", 1},      {"2097152", 2097152}};
  for (const Case& c : cases) EXPECT_EQ(pc::ParseCapacity(c.text), c.kb) << c.text;
  // 2097153 is one more than the largest size accepted above.
  for (const char* bad : {"", "0", "-5", "1.5M", "360KB", "K", "2097153", "12 K", "0x10"}) {
    EXPECT_THROW(pc::ParseCapacity(bad), std::invalid_argument) << bad;
  }
}

// A formatted diskette leaves DOS the data area it reports: an empty 360K diskette shows
// 362,496 bytes free, a 1.44M one 1,457,664.
TEST(DriveCapacityTest, DiskettesHaveTheirFormatsDataAreaOthersAllOfIt) {
  // Above the diskette sizes the unit grows to keep the count within 65536: 32768 KB is 65536
  // units of 512 bytes, and one KB more needs units of 1024.
  struct Case {
    std::uint32_t kb;
    std::uint32_t unitBytes;
    std::uint64_t units;
  } cases[] = {{360, 1024, 354},    {720, 1024, 713},     {1200, 512, 2371},
               {1440, 512, 2847},   {2880, 1024, 2863},   {7, 512, 14},
               {32768, 512, 65536}, {32769, 1024, 32769}, {2097152, 32768, 65536}};
  for (const Case& c : cases) {
    pc::DiskFormat format = pc::FormatOf(c.kb);
    EXPECT_EQ(format.unitBytes, c.unitBytes) << c.kb;
    EXPECT_EQ(format.units, c.units) << c.kb;
  }
  EXPECT_EQ(pc::FormatOf(360).units * pc::FormatOf(360).unitBytes, 362496u);
  EXPECT_EQ(pc::CapacityText(1440), "1.44M");
  EXPECT_EQ(pc::CapacityText(100), "100K");
}

}  // namespace
