#pragma once
// The paging keys of the sign-off screen: a month back or on (F1, F2, and F3, F4 which go on
// paging by themselves), back to today's month (F6). Paging stops at January 1980 and at
// December 2099.

#include "state/key_codes.hpp"
#include "state/sign_off_state.hpp"

namespace signoff {

// Scan codes of the keys the sign-off screen answers.
enum SignOffKey : int {
  kMonthBackKey = state::FunctionKey(1),
  kMonthOnKey = state::FunctionKey(2),
  kPageBackKey = state::FunctionKey(3),
  kPageOnKey = state::FunctionKey(4),
  kMonthYearKey = state::FunctionKey(5),
  kCurrentMonthKey = state::FunctionKey(6),
  kMessageQueueKey = state::FunctionKey(7),
  kAlarmKey = state::FunctionKey(17),  // Shift+F7
};

// Applies an extended key to the month on display; keys other than the paging keys leave it.
// Tells whether the calendar is to be drawn again: not when a year limit was reached, which
// also ends continuous paging.
bool PageCalendar(state::SignOffState& signOff, int key);

}  // namespace signoff
