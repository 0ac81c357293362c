/*
 * Checks the weekday and the month length that one call gives for a date, first against a few
 * known dates and then against the standard calendar for the whole range from 1980 to 2099. The
 * last test steps outside a month, where only the weekday moves on.
 */
#include "signoff/weekday.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace signoff {
namespace {

namespace chrono = std::chrono;

TEST(WeekdayTest, KnownDatesAndFebruaries) {
  struct Case {
    // Years count from 1900, so 124 is 2024; weekdays run from 1 for Sunday to 7 for Saturday.
    int month, day, year, weekday, monthLength;
  };
  for (Case c : {Case{1, 1, 80, 3, 31},    // 1 January 1980, a Tuesday
                 Case{1, 1, 100, 7, 31},   // 1 January 2000, a Saturday
                 Case{3, 1, 124, 6, 31},   // 1 March 2024, a Friday
                 Case{2, 1, 80, 6, 29},    // 1980
                 Case{2, 1, 100, 3, 29},   // 2000
                 Case{2, 1, 196, 4, 29},   // 2096
                 Case{2, 1, 81, 1, 28},    // 1981
                 Case{2, 1, 199, 1, 28}})  // 2099
  {
    WeekdayOfDate got = Weekday(c.month, c.day, c.year);
    EXPECT_EQ(got.weekday, c.weekday) << c.month << "/" << c.year;
    EXPECT_EQ(got.monthLength, c.monthLength) << c.month << "/" << c.year;
  }
}

// Every day of the range, against the standard library's calendar.
TEST(WeekdayTest, AgreesWithTheCalendarFrom1980To2099) {
  for (chrono::sys_days day = chrono::sys_days(chrono::year(1980) / 1 / 1);
       day <= chrono::sys_days(chrono::year(2099) / 12 / 31); day += chrono::days(1)) {
    chrono::year_month_day date(day);
    int month = static_cast<int>(static_cast<unsigned>(date.month()));
    int year = static_cast<int>(date.year()) - 1900;
    WeekdayOfDate got = Weekday(month, static_cast<int>(static_cast<unsigned>(date.day())), year);
    // c_encoding() gives 0 for Sunday, hence the 1 added; ASSERT stops at the first wrong day
    // instead of reporting thousands.
    ASSERT_EQ(got.weekday, static_cast<int>(chrono::weekday(day).c_encoding()) + 1) << year;
    chrono::year_month_day_last last(date.year(), chrono::month_day_last(date.month()));
    ASSERT_EQ(got.monthLength, static_cast<int>(static_cast<unsigned>(last.day())));
  }
}

TEST(WeekdayTest, ADayPastTheMonthsEndCountsOnIntoTheNextMonth) {
  // 31 November 2026 would be 1 December 2026, a Tuesday.
  EXPECT_EQ(Weekday(11, 31, 126).weekday, Weekday(12, 1, 126).weekday);
  EXPECT_EQ(Weekday(12, 1, 126).weekday, 3);
  // The length stays that of the month passed in, November, though the weekday is December's.
  EXPECT_EQ(Weekday(11, 31, 126).monthLength, 30);
}

}  // namespace
}  // namespace signoff
