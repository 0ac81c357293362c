/*
 * Checks the large clock on rows 2 to 8 of the sign-off screen: its forms, the cells of its
 * glyphs, and when and how much of it is drawn again. Each position is a block of 7 by 7 cells,
 * and the blocks stand side by side from column 13 with seconds or column 24 without. Time is that
 * of the test clock, moved by pauses in the keyboard script, so the checks run at exact moments
 * between two passes of the screen.
 */
#include "signoff/large_clock.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "sign_off_rig.hpp"

namespace signoff {
namespace {

using namespace std::chrono_literals;
namespace layout = pc::resident;

TEST(LargeClockTest, TwelveAndTwentyFourHourFormsWithAndWithoutSeconds) {
  struct Case {
    int hourForm, hideSeconds, hour, minute;
    std::string shown;
    int firstColumn;
  };
  // The 12-hour form takes 12 from the hours after noon, so 13:05 shows as 01:05 and 23:59 as
  // 11:59, but leaves 12:30 and 00:10 as they are.
  for (const Case& c : {Case{24, 0, 13, 5, "13:05:09", 13}, Case{12, 0, 13, 5, "01:05:09", 13},
                        Case{12, 1, 12, 30, "12:30", 24}, Case{12, 1, 0, 10, "00:10", 24},
                        Case{24, 1, 0, 10, "00:10", 24}, Case{12, 0, 23, 59, "11:59:09", 13}}) {
    SignOffRig rig({2026, 12, 22, 2, c.hour, c.minute, 9, 0});
    // The form and the seconds switch come from the resident area, so both bytes are written
    // before the screen runs.
    rig.t.area.WriteAreaByte(layout::kClockForm, static_cast<std::uint8_t>(c.hourForm));
    rig.t.area.WriteAreaByte(layout::kClockNoSeconds, static_cast<std::uint8_t>(c.hideSeconds));
    rig.Run();
    int blocks = static_cast<int>(c.shown.size());
    EXPECT_EQ(rig.ClockShown(c.firstColumn, blocks), c.shown) << c.shown;
    // The columns beside the clock keep the fill.
    int after = c.firstColumn + 7 * blocks;
    // Eight blocks end in column 68 (13 + 56 - 1) and five in column 58, so the fill is checked
    // from the next column up to 79.
    for (int row = 2; row <= 8; ++row) {
      EXPECT_EQ(rig.Cells(row, c.firstColumn - 11, 11), std::string(11, char(kUnlit))) << c.shown;
      EXPECT_EQ(rig.Cells(row, after, 80 - after), std::string(80 - after, char(kUnlit)))
          << c.shown;
    }
  }
}

TEST(LargeClockTest, AColonHasTwoLitCellsInItsMiddleColumnOnRowsFourAndSix) {
  SignOffRig rig;
  rig.Run();
  const std::uint8_t lit = ui::Attribute(kLitColour, 1), unlit = ui::Attribute(kUnlitColour, 1);
  // Position n starts at 13 + 7 * (n - 1): 27 for the first colon and 48 for the second.
  for (int left : {13 + 14, 13 + 35}) {  // positions 3 and 6
    std::vector<std::pair<int, int>> litCells;
    for (int row = 2; row <= 8; ++row) {
      for (int column = left; column < left + 7; ++column) {
        pc::Cell cell = rig.CellAt(row, column);
        if (cell.character == kLit) {
          litCells.push_back({row, column});
          EXPECT_EQ(cell.attribute, lit);
        } else {
          EXPECT_EQ(cell.attribute, unlit);
        }
      }
    }
    EXPECT_EQ(litCells, (std::vector<std::pair<int, int>>{{4, left + 3}, {6, left + 3}}));
  }
}

// Cells written between checks made half a second after each turn of the second.
TEST(LargeClockTest, OnlyThePositionsWhoseGlyphChangedAreDrawnAgain) {
  // The checks fall at 58.5, 59.5 and 0.5 seconds, well away from the turns, so each drawing is
  // complete when its writes are counted.
  SignOffRig rig({2026, 12, 22, 2, 9, 59, 58, 0});
  std::vector<std::uint64_t> writes;
  std::vector<std::string> shown;
  auto record = [&] {
    writes.push_back(rig.t.test.video().CellWrites());
    shown.push_back(rig.ClockShown(13, 8));
  };
  rig.keys().Pause(500ms);
  for (int i = 0; i < 3; ++i) {
    rig.keys().Then(record);
    rig.keys().Pause(1000ms);
  }
  rig.Run();
  EXPECT_EQ(shown, (std::vector<std::string>{"09:59:58", "09:59:59", "10:00:00"}));
  // The count is a running total, so only differences matter. One block is 7 * 7 = 49 cells; any
  // other drawing during that second would add to it.
  EXPECT_EQ(writes[1] - writes[0], 49u);      // the seconds' units
  // From 09:59:59 to 10:00:00 all six digits change, which makes 294 cells.
  EXPECT_EQ(writes[2] - writes[1], 6 * 49u);  // all but the colons
}

TEST(LargeClockTest, TheSecondIsDrawnAsItTurns) {
  SignOffRig rig;
  rig.t.test.clock().Advance(300ms);  // 09:30:00.30
  // 300 ms and 699 ms make 09:30:00.999, just before the turn; the 2 ms below lead to
  // 09:30:01.001, just after it.
  rig.keys().Pause(699ms);
  rig.keys().Then([&] { EXPECT_EQ(rig.ClockShown(13, 8), "09:30:00"); });
  rig.keys().Pause(2ms);
  rig.keys().Then([&] { EXPECT_EQ(rig.ClockShown(13, 8), "09:30:01"); });
  rig.Run();
}

// Each pass waits for a key until the next second: with the clock at 09:30:00.30, ten waits of
// the keyboard's patience bring it to 09:30:10.00 exactly.
TEST(LargeClockTest, TheScreenWaitsForTheNextSecondBetweenPasses) {
  SignOffRig rig;
  rig.t.test.clock().Advance(300ms);
  rig.keys().SetPatience(10s);
  EXPECT_THROW(ShowSignOffScreen(rig.t.shell), testing_machine::ScriptExhausted);
  // 0.3 s, a first wait of 0.7 s and nine of 1 s make 10 s. Waits of a fixed second would keep the
  // odd 0.3 s and never meet a whole second.
  EXPECT_EQ(rig.t.test.clock().Monotonic(), 10s);
  EXPECT_EQ(rig.ClockShown(13, 8), "09:30:10");
}

}  // namespace
}  // namespace signoff
