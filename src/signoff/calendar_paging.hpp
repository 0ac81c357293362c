#pragma once
// The paging keys of the sign-off screen: a month back or on (F1, F2, and F3, F4 which go on
// paging by themselves), back to today's month (F6). Paging stops at January 1980 and at
// December 2099.

#include "state/sign_off_state.hpp"

namespace signoff {

// Scan codes of the keys the sign-off screen answers.
enum SignOffKey : int {
  kMonthBackKey = 59,     // F1
  kMonthOnKey = 60,       // F2
  kPageBackKey = 61,      // F3
  kPageOnKey = 62,        // F4
  kMonthYearKey = 63,     // F5
  kCurrentMonthKey = 64,  // F6
  kMessageQueueKey = 65,  // F7
  kAlarmKey = 90,         // F17, Shift+F7
};

// Applies an extended key to the month on display; keys other than the paging keys leave it.
// Tells whether the calendar is to be drawn again: not when a year limit was reached, which
// also ends continuous paging.
bool PageCalendar(state::SignOffState& signOff, int key);

}  // namespace signoff
