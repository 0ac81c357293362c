#pragma once
// The weekday of a date from 1 January 1980 to 31 December 2099, and the length of its month.
// Every year divisible by 4 in that range is a leap year.

namespace signoff {

struct WeekdayOfDate {
  int weekday = 1;      // 1 = Sunday .. 7 = Saturday
  int monthLength = 0;  // days in the month
};

// Month 1..12, day 1 and up, year counted from 1900 (80..199). A day past the month's end gives
// the weekday that day would have, counting on into the next month.
WeekdayOfDate Weekday(int month, int day, int year);

}  // namespace signoff
