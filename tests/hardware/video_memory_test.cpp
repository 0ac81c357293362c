/*
 * Exercises text-mode video memory laid over storage that the caller provides: setting a mode
 * blanks the pages, cell access is checked against page, row and column limits, and a fill is
 * clipped at its page.
 */
#include "hardware/video_memory.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pc {
namespace {

TEST(VideoMemory, SettingTheModeClearsEveryPage) {
  // Starts from non-blank bytes, so the blanks found later must come from SetMode.
  std::vector<std::uint8_t> storage(VideoMemory::kFileSize, 0xAA);
  VideoMemory video(storage);
  video.Write(2, 24, 79, {'X', 0x1F});
  video.SetMode(VideoMode::kText80Colour);
  for (int page = 0; page < kPages; ++page) {
    EXPECT_EQ(video.Read(page, 24, 79), (Cell{' ', 0x07}));
  }
  EXPECT_EQ(video.Mode(), VideoMode::kText80Colour);
}

TEST(VideoMemory, RefusesPositionsOutsideThePage) {
  std::vector<std::uint8_t> storage(VideoMemory::kFileSize);
  VideoMemory video(storage);
  EXPECT_THROW(video.Read(4, 0, 0), std::out_of_range);
  EXPECT_THROW(video.Write(0, 25, 0, {}), std::out_of_range);
  EXPECT_THROW(video.Write(0, 0, 80, {}), std::out_of_range);
}

TEST(VideoMemory, FillStopsAtTheEndOfThePage) {
  std::vector<std::uint8_t> storage(VideoMemory::kFileSize);
  VideoMemory video(storage);
  video.SetMode(VideoMode::kText80Colour);
  // Only 10 cells remain from column 70 of the last row; the other 190 must not spill into page 1.
  video.Fill(0, 24, 70, 200, {'#', 0x07});
  EXPECT_EQ(video.Read(0, 24, 79).character, '#');
  EXPECT_EQ(video.Read(1, 0, 0).character, ' ');
}

}  // namespace
}  // namespace pc
