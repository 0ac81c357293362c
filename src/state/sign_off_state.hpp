#pragma once
// The sign-off screen's own record, kept for the whole run: initialised on the first visit
// and found as it was left at every later one.

#include <array>
#include <cstdint>
#include <string>

#include "state/resident_area.hpp"

namespace state {

struct SignOffState {
  bool initialised = false;
  // Glyph number last drawn at each position 1..8 of the time text (index 0 unused); -1 =
  // nothing drawn.
  std::array<int, 9> shownDigits{-1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The clock's settings, read once by the initialisation, but for the alarm switch: that is
  // read afresh at every visit, and the screen toggles its own copy.
  ClockSettings clock;
  std::uint8_t lastUpdateDay = 0;  // the day the message queue was last brought up to date
  // The message utility's location was refused once this run: it is not looked for again, so
  // its message does not come back at every drawing of the calendar.
  bool messageUtilityRefused = false;
  std::string fillLine;  // 78 copies of the fill character
  // The system date when it was last read; years count from 1900.
  int todayMonth = 1, todayDay = 1, todayYear = 80;
  // The month on display, 1..12, and its year from 1900 (80..199).
  int shownMonth = 1, shownYear = 80;
  int lastKey = 0;  // scan code of the last extended key; drives continuous paging
  // The sign-on code being typed, in stored form; never shown, dropped after every check.
  std::string signOnCode;
  int signOnLength = 0;
};

}  // namespace state
