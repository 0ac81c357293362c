/*
 * Checks ScreenScan, which searches a text page from the top for the row where the console's
 * output ends. Each case puts text on some rows of page 0 of a fresh test machine and names the
 * row expected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/previous_screen.hpp"
#include "support/test_machine.hpp"

namespace core {
namespace {

struct ScanCase {
  const char* name;
  std::vector<int> textRows;
  // Text starting at 41 lies wholly in the right half, which the scan does not count.
  int column = 1;
  int consoleRow;
};

class ScreenScanTest : public ::testing::TestWithParam<ScanCase> {};

// With text on rows 1, 2, 3 and 20 the scan stops in the gap and answers 3; a blank page gives 1,
// not 0.
TEST_P(ScreenScanTest, FindsTheLastTextBeforeFourBlankRows) {
  testing_machine::TestMachine test;
  for (int row : GetParam().textRows) test.Put(0, row, GetParam().column, "C>dir");
  dos::BiosVideo video(test.machine());
  EXPECT_EQ(ScreenScan(video, 0), GetParam().consoleRow);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenScanTest,
    ::testing::Values(ScanCase{"Blank", {}, 1, 1},
                      ScanCase{"RowsOneToTen", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1, 10},
                      ScanCase{"GapBeforeRowTwenty", {1, 2, 3, 20}, 1, 3},
                      ScanCase{"OnlyRightHalf", {5, 6, 7}, 41, 1},
                      ScanCase{"EveryRow",
                               {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
                               1,
                               25},
                      ScanCase{"ToRow23",
                               {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
                               1,
                               23}),
    [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace core
