// The comparison of a terminal's read-out with video memory: what it forgives (a full block
// drawn as a blank of its colour, cells a read-out leaves out) and what it names.

#include "terminals/page_comparison.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace terminals {
namespace {

class PageComparisonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    memory.ColdStart();
    // Row 1: a frame of ▒ (0xB1) in light grey on blue, a full block at its end.
    memory.Fill(0, 0, 0, 79, {0xB1, 0x17});
    memory.Write(0, 0, 79, {0xDB, 0x17});
  }
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(pc::VideoMemory::kFileSize);
  pc::VideoMemory memory{bytes};
  PageCheck check{pc::TerminalPalette::kSixteen, true, true, false};
};

TEST_F(PageComparisonTest, AFullBlockMayBeABlankOfItsColourAndLeftOutCellsAreForgiven) {
  std::string row = "\x1b[37;44m";
  for (int i = 0; i < 79; ++i) row += "\u2592";
  EXPECT_TRUE(ComparePage(ParseSgrText(row + "\x1b[47m \n", 25, 80), memory, check).empty());
  EXPECT_TRUE(ComparePage(ParseSgrText(row + "\u2588\n", 25, 80), memory, check).empty());
  // A read-out that ends the row early leaves the last cell's colour unknown.
  EXPECT_TRUE(ComparePage(ParseSgrText(row, 25, 80), memory, check).empty());
}

TEST_F(PageComparisonTest, ARepeatOfTheWrongGlyphIsNamedByRowAndCells) {
  // ▒ then a repeat the terminal took for a repeat of nothing: the rest of the row blank.
  std::string shown = "\x1b[37;44m\u2592\x1b[0;44m";
  for (int i = 0; i < 78; ++i) shown += ' ';
  shown += "\x1b[37;44m\u2588";
  std::vector<CellMismatch> mismatches = ComparePage(ParseSgrText(shown, 25, 80), memory, check);
  ASSERT_EQ(mismatches.size(), 78u);
  EXPECT_EQ(mismatches[0].row, 1);
  EXPECT_EQ(mismatches[0].column, 2);
  EXPECT_EQ(Describe(mismatches),
            "row 1, 78 cells, from column 2: expected '\u2592' 7/4, shown ' ' -1/4\n");
}

TEST_F(PageComparisonTest, ColoursAreLeftAloneWhereTheReadOutHasNone) {
  check.colours = false;
  check.lowByteGlyphs = true;  // as GNU screen's hardcopy writes ▒ U+2592
  std::string row(79, '\x92');
  EXPECT_TRUE(ComparePage(ParseByteText(row + "\x88", 25, 80), memory, check).empty());
  std::vector<CellMismatch> mismatches =
      ComparePage(ParseByteText(row.substr(1) + "Q\x88", 25, 80), memory, check);
  ASSERT_EQ(mismatches.size(), 1u);
  EXPECT_EQ(mismatches[0].column, 79);
}

}  // namespace
}  // namespace terminals
