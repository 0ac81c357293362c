#include "signoff/sign_off_screen.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "signoff/calendar.hpp"
#include "signoff/calendar_paging.hpp"
#include "signoff/large_clock.hpp"
#include "signoff/message_queue_watch.hpp"
#include "signoff/month_year_entry.hpp"
#include "signoff/sign_on.hpp"
#include "ui/colours.hpp"
#include "ui/row_writer.hpp"
#include "ui/screen_frame.hpp"

namespace signoff {

using state::SignOffState;

namespace {

using std::chrono::milliseconds;

constexpr int kPage = 3;
constexpr int kPageNotOnView = 1;  // the visible page setting until the first pass has ended
constexpr int kRuleRow = 9;
constexpr int kFillLength = 78;
constexpr std::uint8_t kNoAlarmMark = 0;
constexpr std::uint8_t kAlarmMark = 14;  // ♫
// Continuous paging goes at a pace a reader can follow and leaves the processor alone.
constexpr milliseconds kPagingInterval{100};

const char kHeaderTitle[] = "<<<<< DARO  Version 3.00 >>>>>";
const char kKeyLegend[] =
    "  F1 \x11  F2 \x10  F3 \x11\x11  F4 \x10\x10  F5 Enter  F6 Current  F7 MSGQ  F17 ALM ";

// Why the clock loop stopped without leaving the screen.
enum class Redraw {
  kCalendar,  // the month on show changed
  kNewDate,   // the date changed: read it and show today's month
};
using LoopEnd = std::variant<state::ScreenId, Redraw>;

class SignOffScreen {
 public:
  explicit SignOffScreen(state::Shell& shell)
      : shell_(shell), state_(shell.state), signOff_(shell.signOff) {}

  state::ScreenId Show() {
    Enter();
    if (!signOff_.initialised) Initialise();
    Redraw redraw = Redraw::kNewDate;
    for (;;) {
      if (redraw == Redraw::kNewDate) ReadToday();
      DrawCalendar(shell_);
      if (!CheckDay()) return state::ScreenId::kDispatch;
      LoopEnd end = RunClock();
      if (const auto* next = std::get_if<state::ScreenId>(&end)) return *next;
      redraw = std::get<Redraw>(end);
    }
  }

 private:
  void Enter() {
    state_.screenFlags.enterMenuEditor = false;
    state_.signedOnUser = 0;  // the resident area keeps it until the job batch is written
    state::ClockSettings clock = shell_.area.ReadClockSettings();
    signOff_.clock.alarmOn = clock.alarmOn;
    signOff_.signOnLength = 0;
    pc::LockStates locks = shell_.keyboard.Locks();
    locks.capsLock = true;  // codes are compared case by case
    shell_.keyboard.SetLocks(locks);
    signOff_.fillLine.assign(kFillLength, static_cast<char>(clock.unlitChar));
    // Composed on page 3 while the page on view stays there.
    state_.activePage = kPage;
    ui::ApplyPages(shell_);
    state_.visiblePage = kPageNotOnView;
  }

  void Initialise() {
    bool alarmOn = signOff_.clock.alarmOn;  // as this visit found it
    signOff_.clock = shell_.area.ReadClockSettings();
    signOff_.clock.alarmOn = alarmOn;
    signOff_.lastUpdateDay = static_cast<std::uint8_t>(shell_.area.ReadMessageQueueDay());
    state_.frame.firstClearRow = 1;
    state_.frame.lastClearRow = 25;
    ui::ClearRows(shell_);
    state_.frame.headerTitle = kHeaderTitle;
    ui::DrawHeader(shell_);
    if (signOff_.clock.unlitChar != 0 && signOff_.clock.unlitChar != ' ') {
      std::uint8_t fill = ui::Attribute(signOff_.clock.unlitColour, state_.backColour);
      for (int row = 2; row <= 24; ++row)
        ui::RowWriter(shell_, row, 2).Text(signOff_.fillLine, fill);
    }
    signOff_.shownDigits.fill(-1);
    signOff_.initialised = true;
    DrawRule();
  }

  // 30 single rules, 9 ╢ and 9 ╟ around the month title, 30 single rules.
  void DrawRule() {
    std::uint8_t normal = ui::Attribute(state_.foreColour, state_.backColour);
    ui::RowWriter(shell_, kRuleRow, 2)
        .Put(0xC4, normal, 30)
        .Put(0xB6, normal, 9)
        .Put(0xC7, normal, 9)
        .Put(0xC4, normal, 30);
  }

  void ReadToday() {
    pc::DateTime now = shell_.clock.TimeOfDay();
    signOff_.todayMonth = now.month;
    signOff_.todayDay = now.day;
    signOff_.todayYear = now.year - 1900;
    signOff_.shownMonth = signOff_.todayMonth;
    signOff_.shownYear = signOff_.todayYear;
  }

  // The daily message-queue check after each drawing of the calendar; false when it handed the
  // message utility to the job batch writer.
  bool CheckDay() {
    WatchResult result = CheckMessageQueueDay(shell_);
    if (result == WatchResult::kDispatch) return false;
    if (result == WatchResult::kNothingToDo && state_.visiblePage != kPage) ShowKeyLegend();
    return true;
  }

  // Row 24 the fill line in the unlit colour, row 25 the key legend with the alarm mark.
  void ShowKeyLegend() {
    state_.frame.messageText = std::string(kKeyLegend);
    state_.frame.messageText +=
        static_cast<char>(signOff_.clock.alarmOn ? kAlarmMark : kNoAlarmMark);
    state_.field.editColour = signOff_.clock.unlitColour;
    state_.frame.promptText = signOff_.fillLine;
    ui::ShowPromptLine(shell_);
  }

  // Clock passes, each followed by a wait for a key, until something calls for the calendar.
  LoopEnd RunClock() {
    for (;;) {
      if (RunClockPass(shell_)) return Redraw::kNewDate;
      state_.outputColour = state_.foreColour;
      state_.outputBackground = state_.backColour;
      if (state_.visiblePage != kPage) PutOnView();
      if (std::optional<LoopEnd> end = AwaitKey()) return *end;
    }
  }

  void PutOnView() {
    state_.visiblePage = kPage;
    ui::ApplyPages(shell_);
    shell_.video.WritePort(dos::kColourSelectPort, static_cast<std::uint8_t>(state_.borderColour));
  }

  bool Paging() const { return signOff_.lastKey == kPageBackKey || signOff_.lastKey == kPageOnKey; }

  // Waits for a key until the clock's next second is due, or the next page of continuous
  // paging, whichever comes first. The time of day counts in hundredths, so the wait never ends
  // before the second has turned.
  std::optional<LoopEnd> AwaitKey() {
    pc::DateTime now = shell_.clock.TimeOfDay();
    milliseconds wait{(100 - now.hundredths) * 10};
    if (Paging()) {
      auto untilPage = std::chrono::ceil<milliseconds>(nextPageAt_ - shell_.clock.Elapsed());
      wait = std::clamp(untilPage, milliseconds(0), wait);
    }
    std::optional<pc::KeyPress> key = shell_.keyboard.WaitKey(wait);
    if (key) return TakeKey(*key);
    if (Paging() && shell_.clock.Elapsed() >= nextPageAt_) return Page();
    return std::nullopt;
  }

  std::optional<LoopEnd> Page() {
    nextPageAt_ = shell_.clock.Elapsed() + kPagingInterval;
    if (!PageCalendar(signOff_, signOff_.lastKey)) return std::nullopt;
    return Redraw::kCalendar;
  }

  std::optional<LoopEnd> TakeKey(pc::KeyPress key) {
    if (key.character != 0) return TakeCharacter(key.character);
    signOff_.lastKey = key.scan;
    switch (key.scan) {
      case kMonthYearKey:
        EnterMonthAndYear(shell_);
        return Redraw::kCalendar;
      case kMessageQueueKey:
        return state::ScreenId::kMessageQueue;
      case kAlarmKey:
        signOff_.clock.alarmOn = !signOff_.clock.alarmOn;
        ShowKeyLegend();
        return std::nullopt;
      default:
        return Page();
    }
  }

  // A character of the sign-on code.
  std::optional<LoopEnd> TakeCharacter(int c) {
    if (std::optional<state::ScreenId> next = TakeSignOnKey(shell_, c)) return *next;
    return std::nullopt;
  }

  state::Shell& shell_;
  state::ShellState& state_;
  SignOffState& signOff_;
  pc::Clock::Duration nextPageAt_{};
};

}  // namespace

state::ScreenId ShowSignOffScreen(state::Shell& shell) {
  return SignOffScreen(shell).Show();
}

}  // namespace signoff
