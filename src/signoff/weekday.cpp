#include "signoff/weekday.hpp"

#include <array>

namespace signoff {
namespace {

constexpr std::array<int, 12> kMonthLengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Rounds down, also for the one negative case, the year 1980 (-1 / 4 is -1).
int FloorQuarter(int n) {
  return n >= 0 ? n / 4 : -((3 - n) / 4);
}

}  // namespace

WeekdayOfDate Weekday(int month, int day, int year) {
  int daysBefore = 0;
  int length = 0;
  for (int i = 1; i <= month; ++i) {
    daysBefore += length;
    length = kMonthLengths[static_cast<std::size_t>(i - 1)];
    if (i == 2 && (year - 80) % 4 == 0) length = 29;
  }
  int dayOfYear = day + daysBefore;
  // 1 January 1981 was a Thursday; each year moves the weekday on by one, a leap year by two.
  int yearsSince1981 = year - 81;
  int w = (yearsSince1981 + FloorQuarter(yearsSince1981) + dayOfYear + 4) % 7;
  return {w == 0 ? 7 : w, length};
}

}  // namespace signoff
