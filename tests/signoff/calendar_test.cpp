#include "signoff/calendar.hpp"

#include <gtest/gtest.h>

#include "sign_off_rig.hpp"

namespace signoff {
namespace {

using namespace std::chrono_literals;
using Week = std::array<std::string, 7>;

TEST(CalendarTest, TitleDayNamesAndTodayHighlighted) {
  SignOffRig rig;  // Tuesday 22 December 2026
  rig.Run();
  EXPECT_EQ(rig.Cells(9, 2, 78), std::string(30, '\xC4') + std::string(1, '\xB6') +
                                     "  DECEMBER 2026 " + std::string(1, '\xC7') +
                                     std::string(30, '\xC4'));
  EXPECT_EQ(rig.CellAt(9, 33).attribute, 0x71);  // reverse: 1 on 7
  struct Name {
    int column;
    std::string name;
  };
  for (const Name& n :
       {Name{5, "SUNDAY"}, Name{16, "MONDAY"}, Name{26, "TUESDAY"}, Name{36, "WEDNESDAY"},
        Name{48, "THURSDAY"}, Name{60, "FRIDAY"}, Name{70, "SATURDAY"}}) {
    EXPECT_EQ(rig.Cells(11, n.column, static_cast<int>(n.name.size())), n.name);
    EXPECT_EQ(rig.CellAt(11, n.column).attribute, n.name == "TUESDAY" ? 0x1E : 0x17) << n.name;
  }
  EXPECT_EQ(rig.Week(13), (Week{"", "", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(rig.Week(17), (Week{"13", "14", "15", "16", "17", "18", "19"}));
  EXPECT_EQ(rig.Week(21), (Week{"27", "28", "29", "30", "31", "", ""}));
  EXPECT_EQ(rig.Cells(21, 53, 27), std::string(27, char(kUnlit)));  // after the 31st
  EXPECT_EQ(rig.Cells(23, 2, 78), rig.FillLine());
  EXPECT_EQ(rig.CellAt(19, 18).attribute, 0x17);  // 21 in the normal colour,
  EXPECT_EQ(rig.CellAt(19, 29).attribute, 0x1E);  // 22 highlighted
  EXPECT_EQ(rig.CellAt(13, 29).attribute, ui::Attribute(kUnlitColour, 1));  // the fill before 1
}

TEST(CalendarTest, WeekRowsOfMonthsOfFourToSixWeeks) {
  struct Case {
    int month, year;
    Week first, last;
    int lastRow;
  };
  for (const Case& c : {
           // 1 January 1980 is a Tuesday, 1 January 2000 a Saturday, 1 March 2024 a Friday.
           Case{1,
                1980,
                {"", "", "1", "2", "3", "4", "5"},
                {"27", "28", "29", "30", "31", "", ""},
                21},
           Case{1, 2000, {"", "", "", "", "", "", "1"}, {"30", "31", "", "", "", "", ""}, 23},
           Case{3, 2024, {"", "", "", "", "", "1", "2"}, {"31", "", "", "", "", "", ""}, 23},
           // 31 days from a Friday, 30 from a Saturday: six week rows.
           Case{5, 2026, {"", "", "", "", "", "1", "2"}, {"31", "", "", "", "", "", ""}, 23},
           Case{11, 2025, {"", "", "", "", "", "", "1"}, {"30", "", "", "", "", "", ""}, 23},
           // February 2026 starts on a Sunday and fills four rows.
           Case{2,
                2026,
                {"1", "2", "3", "4", "5", "6", "7"},
                {"22", "23", "24", "25", "26", "27", "28"},
                19},
       }) {
    SignOffRig rig({c.year, c.month, 15, 0, 9, 30, 0, 0});
    rig.Run();
    std::string label = std::to_string(c.month) + "/" + std::to_string(c.year);
    EXPECT_EQ(rig.Week(13), c.first) << label;
    EXPECT_EQ(rig.Week(c.lastRow), c.last) << label;
    for (int row = c.lastRow + 2; row <= 23; row += 2) {
      EXPECT_EQ(rig.Cells(row, 2, 78), rig.FillLine()) << label << " row " << row;
    }
  }
}

// January 2026 ends on a Saturday in row 21; February's four rows leave rows 21 and 23 to the
// fill.
TEST(CalendarTest, TheRowsBelowAShorterMonthShowOnlyTheFill) {
  SignOffRig rig({2026, 1, 10, 6, 9, 30, 0, 0});
  rig.keys().Then([&] {
    EXPECT_EQ(rig.Week(21), (Week{"25", "26", "27", "28", "29", "30", "31"}));
  });
  rig.keys().Extended(kF2);
  rig.keys().Then([&] {
    EXPECT_EQ(rig.Title(), "  FEBRUARY 2026 ");
    EXPECT_EQ(rig.Cells(21, 2, 78), rig.FillLine());
    EXPECT_EQ(rig.Cells(23, 2, 78), rig.FillLine());
  });
  rig.Run();
}

// On the 31st, a month of 30 days highlights no number, and marks the weekday a 31st would
// have: that of the 1st of the next month.
TEST(CalendarTest, TheThirtyFirstOnAMonthOfThirtyDays) {
  SignOffRig rig({2026, 12, 31, 4, 9, 30, 0, 0});
  rig.keys().Extended(kF1);
  rig.keys().Then([&] {
    EXPECT_EQ(rig.Title(), "  NOVEMBER 2026 ");
    for (int row = 13; row <= 23; row += 2) {
      for (int column = 2; column <= 79; ++column) {
        EXPECT_NE(rig.CellAt(row, column).attribute, 0x1E) << row << "," << column;
      }
    }
    EXPECT_EQ(rig.CellAt(11, 26).attribute, 0x1E);  // TUESDAY, as 1 December 2026
    EXPECT_EQ(rig.CellAt(11, 48).attribute, 0x17);  // THURSDAY, today
  });
  rig.Run();
}

TEST(CalendarTest, PagingKeysAndTheirLimits) {
  struct Case {
    pc::DateTime today;
    std::vector<std::uint8_t> keys;
    std::string title;
  };
  for (const Case& c : {
           Case{{2026, 12, 22, 2, 9, 30, 0, 0}, {kF1}, "  NOVEMBER 2026 "},
           Case{{2026, 12, 22, 2, 9, 30, 0, 0}, {kF2}, "  JANUARY 2027  "},
           Case{{2026, 1, 22, 4, 9, 30, 0, 0}, {kF1}, "  DECEMBER 2025 "},
           Case{{2026, 12, 22, 2, 9, 30, 0, 0}, {kF2, kF2, kF6}, "  DECEMBER 2026 "},
           Case{{1980, 1, 22, 2, 9, 30, 0, 0}, {kF1}, "  JANUARY 1980  "},
           Case{{2099, 12, 22, 2, 9, 30, 0, 0}, {kF2}, "  DECEMBER 2099 "},
       }) {
    SignOffRig rig(c.today);
    for (std::uint8_t key : c.keys) rig.keys().Extended(key);
    rig.keys().Then([&] { EXPECT_EQ(rig.Title(), c.title); });
    rig.Run();
  }
}

// Continuous paging goes on a month every 100 ms until another extended key or a year limit;
// typing a sign-on code does not stop it.
TEST(CalendarTest, ContinuousPagingKeepsItsPaceAndStops) {
  SignOffRig rig;
  rig.keys().Extended(kF4);  // one month at once
  rig.keys().Pause(450ms);   // four more
  rig.keys().Type("a");
  rig.keys().Pause(600ms);  // six more
  rig.keys().Then([&] { EXPECT_EQ(rig.Title(), "  NOVEMBER 2027 "); });
  rig.keys().Extended(kF6);
  rig.keys().Pause(1s);
  rig.keys().Then([&] { EXPECT_EQ(rig.Title(), "  DECEMBER 2026 "); });
  rig.Run();

  SignOffRig early({1980, 3, 10, 1, 9, 30, 0, 0});
  early.keys().Extended(kF3);
  early.keys().Pause(1s);
  early.keys().Then([&] {
    EXPECT_EQ(early.Title(), "  JANUARY 1980  ");
    EXPECT_EQ(early.t.shell.signOff.lastKey, 0);
  });
  early.Run();
}

}  // namespace
}  // namespace signoff
