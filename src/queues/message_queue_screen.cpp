#include "queues/message_queue_screen.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "queues/message_due.hpp"
#include "queues/message_page.hpp"
#include "queues/message_row.hpp"
#include "state/key_codes.hpp"
#include "ui/colours.hpp"
#include "ui/field_edit_state.hpp"
#include "ui/field_editor.hpp"
#include "ui/row_writer.hpp"
#include "ui/screen_frame.hpp"
#include "ui/sign_off_user.hpp"
#include "ui/system_messages.hpp"

namespace queues {
namespace {

using state::ScreenId;
using std::chrono::milliseconds;

constexpr int kPage = 2;
constexpr int kHeadingRow = 3;
constexpr int kSeparatorRow = 4;
constexpr int kFirstListRow = 5;
constexpr int kLastListRow = kFirstListRow + kMessagesPerPage - 1;  // 22
constexpr int kClockRow = 23;
constexpr int kClockColumn = 72;
constexpr std::uint8_t kClockLeftFrame = 0xB9;   // ╣
constexpr std::uint8_t kClockRightFrame = 0xCC;  // ╠
constexpr int kEmptyQueueMessage = 72;
constexpr int kPendingStatus = 1;
// Without an inactivity time the screen still signs off, after about nine hours.
constexpr int kLongestIdleSeconds = 32767;
// One extended key ends the wait; characters are not taken.
constexpr std::uint16_t kKeyWaitOptions = 0x4300;
constexpr int kEndKey = state::FunctionKey(10);

const char kTitle[] = "MSGQ";
const char kStatusLabel[] = "MSGQ Status = ";
const char kPagingKeys[] = "PgUp  PgDn";

// Row 3 from column 2: the column headings over blanks.
std::string ColumnHeadings() {
  std::string headings(78, ' ');
  headings.replace(15, 9, "RECIPIENT");
  headings.replace(35, 8, "TIME DUE");
  headings.replace(54, 10, "RECORD NO.");
  return headings;
}

std::string StatusText(int status) {
  return std::string(kStatusLabel) +
         (status == kPendingStatus ? "Messages Pending" : "Messages Due");
}

// What a row of the list shows; an empty text is a cleared row.
struct ListRow {
  std::string text;
  std::uint8_t attribute = 0;
  bool operator==(const ListRow&) const = default;
};

class MessageQueueScreen {
 public:
  explicit MessageQueueScreen(state::Shell& shell) : shell_(shell), state_(shell.state) {}

  ScreenId Show() {
    if (shell_.area.ReadMessageStatus() == 0) {
      ui::ShowSysMessage(shell_, kEmptyQueueMessage);
      return Leave();
    }
    state_.activePage = kPage;
    ui::ApplyPages(shell_);
    if (state_.page2Frame != state::Page2Frame::kMessageQueue) DrawFrame();
    DrawPage();
    state_.visiblePage = kPage;
    ui::ApplyPages(shell_);
    state_.page2Frame = state::Page2Frame::kMessageQueue;
    return AwaitKeys();
  }

 private:
  std::uint8_t Normal() const { return ui::Attribute(state_.foreColour, state_.backColour); }
  std::uint8_t Reverse() const { return ui::Attribute(state_.backColour, state_.foreColour); }

  void DrawFrame() {
    state_.frame.headerTitle = kTitle;
    ui::DrawScreenFrame(shell_);
    ui::RowWriter(shell_, kClockRow, kClockColumn - 1).Put(kClockLeftFrame, Normal());
    ui::RowWriter(shell_, kClockRow, kClockColumn + 7).Put(kClockRightFrame, Normal());
    ui::RowWriter(shell_, kHeadingRow, 2).Text(ColumnHeadings(), Reverse());
  }

  // The list from the page start, drawn whole; the idle time counts from here.
  void DrawPage() {
    ui::RowWriter(shell_, kSeparatorRow, 1).Text(shell_.texts.separatorLine, Normal());
    shownRows_.fill(std::nullopt);
    ShowChanges();
    idleSince_ = shell_.clock.Elapsed();
  }

  // Reads the block and the status afresh and writes the rows and the status text that differ
  // from what the screen shows.
  void ShowChanges() {
    page_ = ReadMessagePage(shell_.area, pageStart_);
    pc::DateTime now = shell_.clock.TimeOfDay();
    std::size_t count = page_.messages.size();
    for (std::size_t i = 0; i < count; ++i) {
      const state::MessageRecord& message = page_.messages[i];
      bool due = IsMessageDue(message, now.hour, now.minute);
      ListRow row{MessageRowText(message),
                  due ? ui::Attribute(state_.highlightColour, state_.backColour) : Normal()};
      if (shownRows_[i] == row) continue;
      ui::RowWriter(shell_, kFirstListRow + static_cast<int>(i), 1).Text(row.text, row.attribute);
      shownRows_[i] = row;
    }
    ClearRowsFrom(count);
    ShowStatus(StatusText(shell_.area.ReadMessageStatus()));
  }

  // Rows below the last message are blank.
  void ClearRowsFrom(std::size_t first) {
    auto cleared = std::all_of(shownRows_.begin() + static_cast<std::ptrdiff_t>(first),
                               shownRows_.end(), [](const auto& row) { return row == ListRow{}; });
    if (cleared) return;
    state_.frame.firstClearRow = kFirstListRow + static_cast<int>(first);
    state_.frame.lastClearRow = kLastListRow;
    ui::ClearRows(shell_);
    ui::ResetFieldSettings(shell_.state);
    std::fill(shownRows_.begin() + static_cast<std::ptrdiff_t>(first), shownRows_.end(), ListRow{});
  }

  void ShowStatus(const std::string& status) {
    if (status == shownStatus_) return;
    state_.frame.promptText = status;
    state_.frame.messageText = kPagingKeys + shell_.texts.endKeyLabel;
    ui::ShowPromptLine(shell_);
    shownStatus_ = status;
  }

  // " HH:MM " between the frame characters.
  void WriteClock() {
    pc::DateTime now = shell_.clock.TimeOfDay();
    char time[16];
    std::snprintf(time, sizeof time, " %02d:%02d ", now.hour, now.minute);
    ui::RowWriter(shell_, kClockRow, kClockColumn).Text(time, Reverse());
  }

  // A pass each second: the clock, a wait for a key until the next second turns, and what
  // changed in the block meanwhile. The idle time is measured on the monotonic clock, so keys
  // other than the paging keys neither delay the sign-off nor bring it nearer.
  ScreenId AwaitKeys() {
    for (;;) {
      WriteClock();
      // As at the start of every field of these options.
      shell_.keyboard.SetLocks(ui::LocksOf(kKeyWaitOptions | state_.inputOptions));
      if (std::optional<pc::KeyPress> key = shell_.keyboard.WaitKey(WaitLength())) {
        if (std::optional<ScreenId> next = TakeKey(*key)) return *next;
      }
      if (shell_.clock.Elapsed() - idleSince_ >= IdleLimit()) {
        return SignOff(pc::SignEventKind::kIdleSignOff);
      }
      ShowChanges();
    }
  }

  // The time of day counts in hundredths, so the wait never ends before the second has turned.
  milliseconds WaitLength() const {
    milliseconds toNextSecond{(100 - shell_.clock.TimeOfDay().hundredths) * 10};
    auto toIdleLimit =
        std::chrono::ceil<milliseconds>(IdleLimit() - (shell_.clock.Elapsed() - idleSince_));
    return std::clamp(toIdleLimit, milliseconds(0), toNextSecond);
  }

  std::chrono::seconds IdleLimit() const {
    int seconds = ui::DefaultFieldSettings(state_).idleLimit;
    return std::chrono::seconds(seconds > 0 ? seconds : kLongestIdleSeconds);
  }

  // A key as a field of no length takes it: an extended key ends it, a character does nothing.
  std::optional<ScreenId> TakeKey(pc::KeyPress key) {
    ui::FieldEditState field(0, kKeyWaitOptions | state_.inputOptions, "");
    ui::KeyOutcome outcome = field.Handle(key);
    if (outcome.kind == ui::KeyOutcome::Kind::kRefused) shell_.sound.ErrorBeep();
    if (outcome.kind != ui::KeyOutcome::Kind::kEnded) return std::nullopt;
    switch (outcome.keyCode) {
      case kEndKey:
        return Leave();
      case state::kIdleCode:  // Ctrl+Break, as in every field
        return SignOff(pc::SignEventKind::kSignOff);
      case state::kPgUpKey:
        if (pageStart_ > 0) TurnTo(pageStart_ - kMessagesPerPage);
        return std::nullopt;
      case state::kPgDnKey:
        if (page_.nextRecord < state::ResidentArea::kMessageRecords) TurnTo(page_.nextRecord);
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  void TurnTo(int pageStart) {
    pageStart_ = pageStart;
    DrawPage();
  }

  ScreenId SignOff(pc::SignEventKind how) {
    ui::SignOffUser(shell_, how);
    return Leave();
  }

  ScreenId Leave() const {
    return state_.signedOnUser != 0 ? ScreenId::kShowMenu : ScreenId::kSignOff;
  }

  state::Shell& shell_;
  state::ShellState& state_;
  int pageStart_ = 0;
  MessagePage page_;
  std::array<std::optional<ListRow>, kMessagesPerPage> shownRows_;
  std::string shownStatus_;
  pc::Clock::Duration idleSince_{};
};

}  // namespace

ScreenId ShowMessageQueueScreen(state::Shell& shell) {
  return MessageQueueScreen(shell).Show();
}

}  // namespace queues
