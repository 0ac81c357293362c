/*
 * Moves the displayed month by one step or back to today's, then pulls it back inside the year
 * limits.
 */
#include "signoff/calendar_paging.hpp"

namespace signoff {

using state::SignOffState;

namespace {

constexpr int kFirstYear = 80;  // 1980
constexpr int kLastYear = 199;  // 2099

// January steps back to December of the year before.
void MonthBack(SignOffState& signOff) {
  if (--signOff.shownMonth < 1) {
    signOff.shownMonth = 12;
    --signOff.shownYear;
  }
}

void MonthOn(SignOffState& signOff) {
  if (++signOff.shownMonth > 12) {
    signOff.shownMonth = 1;
    ++signOff.shownYear;
  }
}

}  // namespace

bool PageCalendar(SignOffState& signOff, int key) {
  switch (key) {
    case kMonthBackKey:
    case kPageBackKey:
      MonthBack(signOff);
      break;
    case kMonthOnKey:
    case kPageOnKey:
      MonthOn(signOff);
      break;
    case kCurrentMonthKey:
      signOff.shownMonth = signOff.todayMonth;
      signOff.shownYear = signOff.todayYear;
      break;
    default:
      break;
  }
  // Going back from January 1980 gives December 1979, which is reset to January 1980. That month
  // is already on display, so false spares a redraw, and clearing lastKey stops the repeat.
  if (signOff.shownYear < kFirstYear) {
    signOff.shownMonth = 1;
    signOff.shownYear = kFirstYear;
    signOff.lastKey = 0;
    return false;
  }
  if (signOff.shownYear > kLastYear) {
    signOff.shownMonth = 12;
    signOff.shownYear = kLastYear;
    signOff.lastKey = 0;
    return false;
  }
  return true;
}

}  // namespace signoff
