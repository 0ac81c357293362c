#include "signoff/large_clock.hpp"

#include <cstdio>
#include <string>

#include "signoff/clock_font.hpp"
#include "signoff/clock_sounds.hpp"
#include "ui/colours.hpp"

namespace signoff {

using state::SignOffState;

namespace {

constexpr int kClockTopRow = 2;
// The hour as the clock shows it: 0..23, or 0..12 in the 12-hour form (midnight is 00 in both).
int ShownHour(int hour, state::HourForm hourForm) {
  return hourForm == state::HourForm::k12Hour && hour > 12 ? hour - 12 : hour;
}

// HH:MM:SS, or HH:MM without seconds.
std::string TimeText(const pc::DateTime& now, int shownHour, bool hideSeconds) {
  char text[9];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", shownHour, now.minute, now.second);
  return std::string(text, hideSeconds ? 5 : 8);
}

void DrawGlyph(state::Shell& shell, int glyph, int leftColumn) {
  const state::ShellState& state = shell.state;
  const SignOffState& signOff = shell.signOff;
  std::uint8_t lit = ui::Attribute(signOff.clock.litColour, state.backColour);
  std::uint8_t unlit = ui::Attribute(signOff.clock.unlitColour, state.backColour);
  const ClockGlyph& shape = kClockFont[static_cast<std::size_t>(glyph)];
  for (int i = 0; i < kGlyphSize; ++i) {
    for (int j = 0; j < kGlyphSize; ++j) {
      bool on = IsLit(shape, i, j);
      shell.video.WriteCell(state.activePage, kClockTopRow + i, leftColumn + j,
                            on ? signOff.clock.litChar : signOff.clock.unlitChar, on ? lit : unlit);
    }
  }
}

bool IsToday(const SignOffState& signOff, const pc::DateTime& now) {
  return now.day == signOff.todayDay && now.month == signOff.todayMonth &&
         now.year - 1900 == signOff.todayYear;
}

}  // namespace

bool RunClockPass(state::Shell& shell) {
  SignOffState& signOff = shell.signOff;
  pc::DateTime now = shell.clock.TimeOfDay();
  int hour = ShownHour(now.hour, signOff.clock.hourForm);
  std::string text = TimeText(now, hour, signOff.clock.hideSeconds);
  for (int p = static_cast<int>(text.size()); p >= 1; --p) {
    int glyph = text[static_cast<std::size_t>(p - 1)] - '0';
    int& shown = signOff.shownDigits[static_cast<std::size_t>(p)];
    if (shown == glyph) continue;
    shown = glyph;
    DrawGlyph(shell, glyph, kGlyphSize * p + (signOff.clock.hideSeconds ? 11 : 0) + 6);
    SoundClockChange(shell, p, hour);
  }
  // Compared on every pass, not only when the hour's tens turn to 0 at midnight, so that a
  // clock that jumped past midnight (a suspended machine) still brings the calendar up to date.
  return !IsToday(signOff, now);
}

}  // namespace signoff
