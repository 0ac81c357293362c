/*
 * Draws one month in three passes that write separate rows: the title, the weekday names and the
 * day numbers. Each pass takes the month from shell.signOff and the colours from shell.state, and
 * changes neither. The cells around the text are padded or refilled as well, so that a new month
 * can be drawn straight over the one shown before.
 */
#include "signoff/calendar.hpp"

#include <array>
#include <string>

#include "signoff/weekday.hpp"
#include "ui/colours.hpp"
#include "ui/row_writer.hpp"

namespace signoff {

using state::SignOffState;

namespace {

constexpr std::array<const char*, 12> kMonthNames{"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                                  "MAY",       "JUNE",     "JULY",     "AUGUST",
                                                  "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
constexpr std::array<const char*, 7> kDayNames{"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                               "THURSDAY", "FRIDAY", "SATURDAY"};

constexpr int kTitleRow = 9;
constexpr int kTitleColumn = 33;
constexpr int kTitleWidth = 16;  // between the rule's ╢ and ╟
constexpr int kDayNameRow = 11;
constexpr int kFirstWeekRow = 13;
constexpr int kLastWeekRow = 23;
constexpr int kDayColumnWidth = 11;

// Half of n, halves rounded up.
int HalfRoundedUp(int n) {
  return (n + 1) / 2;
}

// The column of the day numbers of weekday w (1..7); a number below 10 has the fill before it.
int DayColumn(int w) {
  return kDayColumnWidth * w - 4;
}

void DrawTitle(state::Shell& shell) {
  const state::ShellState& state = shell.state;
  const SignOffState& signOff = shell.signOff;
  // The month must be 1..12 to index the names; the year counts from 1900, so 124 gives 2024.
  std::string title = std::string(kMonthNames[static_cast<std::size_t>(signOff.shownMonth - 1)]) +
                      " " + std::to_string(signOff.shownYear + 1900);
  int length = static_cast<int>(title.size());
  // An odd blank goes to the left: "JUNE 2024" has 9 characters, which leaves 4 blanks before it
  // and 3 after.
  int before = HalfRoundedUp(kTitleWidth - length);
  std::uint8_t reverse = ui::Attribute(state.backColour, state.foreColour);
  ui::RowWriter(shell, kTitleRow, kTitleColumn)
      .Put(' ', reverse, before)
      .Text(title, reverse)
      .Put(' ', reverse, kTitleWidth - before - length);
}

void DrawDayNames(state::Shell& shell) {
  const state::ShellState& state = shell.state;
  const SignOffState& signOff = shell.signOff;
  // Looks up today's day number in the month on show, so the marked name can change as months are
  // paged.
  int marked = Weekday(signOff.shownMonth, signOff.todayDay, signOff.shownYear).weekday;
  for (int i = 1; i <= 7; ++i) {
    std::string name = kDayNames[static_cast<std::size_t>(i - 1)];
    // Centres the name in its 11 columns, which start at 11 * i - 9: SUNDAY starts at 2 + 3 = 5.
    int column =
        kDayColumnWidth * i - 9 + HalfRoundedUp(kDayColumnWidth - static_cast<int>(name.size()));
    int colour = i == marked ? state.highlightColour : state.foreColour;
    ui::RowWriter(shell, kDayNameRow, column).Text(name, ui::Attribute(colour, state.backColour));
  }
}

void DrawDays(state::Shell& shell) {
  const state::ShellState& state = shell.state;
  const SignOffState& signOff = shell.signOff;
  WeekdayOfDate first = Weekday(signOff.shownMonth, 1, signOff.shownYear);
  std::uint8_t unlit = ui::Attribute(signOff.clock.unlitColour, state.backColour);
  std::uint8_t normal = ui::Attribute(state.foreColour, state.backColour);
  std::uint8_t today = ui::Attribute(state.highlightColour, state.backColour);

  // Wipes numbers left in the weekdays before the 1st. A month starting on Wednesday (4) fills 33
  // cells, columns 2..34; one starting on Sunday fills none.
  ui::RowWriter(shell, kFirstWeekRow, 2)
      .Put(signOff.clock.unlitChar, unlit, kDayColumnWidth * (first.weekday - 1));
  int w = first.weekday;
  int row = kFirstWeekRow;
  int lastRow = row;
  int end = 2;  // the column just after the last number written
  for (int k = 1; k <= first.monthLength; ++k) {
    ui::RowWriter cursor(shell, row, DayColumn(w));
    // Wipes the tens digit an earlier month may have left in this cell.
    if (k < 10) cursor.Put(signOff.clock.unlitChar, unlit);
    cursor.Text(std::to_string(k), k == signOff.todayDay ? today : normal);
    // Kept apart from row, which has already moved on when the month ends on a Saturday.
    lastRow = row;
    end = cursor.column();
    if (++w > 7) {
      w = 1;
      // Week rows are two apart; 31 days starting on a Saturday need six of them and end exactly
      // on row 23.
      row += 2;
    }
  }
  // The rest of the last week, up to column 77, and the week rows this month does not use.
  ui::RowWriter(shell, lastRow, end)
      .Text(std::string_view(signOff.fillLine).substr(0, 78 - end), unlit);
  for (int r = lastRow + 2; r <= kLastWeekRow; r += 2) {
    ui::RowWriter(shell, r, 2).Text(signOff.fillLine, unlit);
  }
}

}  // namespace

void DrawCalendar(state::Shell& shell) {
  DrawTitle(shell);
  DrawDayNames(shell);
  DrawDays(shell);
}

}  // namespace signoff
