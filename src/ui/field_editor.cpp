#include "ui/field_editor.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "dos/bios_keyboard.hpp"
#include "state/key_codes.hpp"
#include "ui/colours.hpp"
#include "ui/field_edit_state.hpp"
#include "ui/field_options.hpp"
#include "ui/screen_frame.hpp"
#include "ui/sign_off_user.hpp"

namespace ui {
namespace {

using Duration = pc::Clock::Duration;
using std::chrono::milliseconds;

constexpr int kRows = 25;
constexpr int kColumns = 80;
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kHiddenStartLine = 8;
constexpr std::uint8_t kCursorEndLine = 7;

// The cells of a field on the page shown. A field that runs past column 80 continues at
// column 1 of the next row.
class FieldCells {
 public:
  FieldCells(state::Shell& shell, const state::FieldSettings& field)
      : video_(shell.video),
        page_(shell.video.VisiblePage()),
        row_(field.row),
        column_(field.column) {}

  std::uint8_t Read(int index) const {
    Position at = PositionOf(index);
    return video_.ReadCell(page_, at.row, at.column).character;
  }
  void Write(int index, std::uint8_t character, std::uint8_t attribute) {
    Position at = PositionOf(index);
    video_.WriteCell(page_, at.row, at.column, character, attribute);
  }
  // The cursor may stand just after the field; after a field that ends in the screen's last
  // cell it stays on that cell.
  void PlaceCursor(int index) {
    Position at = PositionOf(index);
    if (at.row > kRows) at = {kRows, kColumns};
    video_.SetCursor(page_, at.row, at.column);
  }
  void SetCursorStartLine(std::uint8_t startLine) {
    video_.SetCursorShape(page_, startLine, kCursorEndLine);
  }

 private:
  struct Position {
    int row, column;
  };
  Position PositionOf(int index) const {
    int offset = column_ - 1 + index;
    return {row_ + offset / kColumns, offset % kColumns + 1};
  }

  dos::BiosVideo& video_;
  int page_;
  int row_;
  int column_;
};

// What the screen shows in the field. Leading blanks belong to the text, trailing ones do not;
// a right-aligned field reads it the other way round.
std::string ReadStartingText(const FieldCells& cells, int length, bool rightAligned) {
  std::string shown;
  for (int i = 0; i < length; ++i) shown.push_back(static_cast<char>(cells.Read(i)));
  if (rightAligned) {
    std::size_t first = shown.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : shown.substr(first);
  }
  return shown.substr(0, shown.find_last_not_of(' ') + 1);
}

// Cells `from` .. length - 1: the text where it reaches, blanks after it.
void DrawCells(FieldCells& cells, const std::string& text, int from, int length,
               std::uint8_t attribute) {
  for (int i = from; i < length; ++i) {
    auto at = static_cast<std::size_t>(i);
    cells.Write(i, at < text.size() ? static_cast<std::uint8_t>(text[at]) : kBlank, attribute);
  }
}

void DrawFinal(FieldCells& cells, const std::string& text, int length, std::uint8_t attribute,
               bool rightAligned) {
  if (!rightAligned) {
    DrawCells(cells, text, 0, length, attribute);
    return;
  }
  int blanks = length - static_cast<int>(text.size());
  DrawCells(cells, std::string(static_cast<std::size_t>(blanks), ' ') + text, 0, length, attribute);
}

// The two time limits, measured on the monotonic clock from the start of the field and again
// from every key, so that a limit of any length runs out exactly once and cannot be missed.
class FieldLimits {
 public:
  FieldLimits(const dos::DosClock& clock, int noticeSeconds, int idleSeconds)
      : clock_(clock), notice_(LimitOf(noticeSeconds)), idle_(LimitOf(idleSeconds)) {
    Restart();
  }

  void Restart() { since_ = clock_.Elapsed(); }

  // The code of the limit that has run out; the notice limit is looked at first.
  std::optional<int> RunOut() const {
    Duration waited = clock_.Elapsed() - since_;
    if (notice_ && waited >= *notice_) return state::kNoticeCode;
    if (idle_ && waited >= *idle_) return state::kIdleCode;
    return std::nullopt;
  }

  // How long to wait for a key before a limit is due; nothing: wait as long as it takes.
  std::optional<milliseconds> TimeToNext() const {
    std::optional<Duration> nearest = notice_;
    if (idle_ && (!nearest || *idle_ < *nearest)) nearest = idle_;
    if (!nearest) return std::nullopt;
    Duration left = *nearest - (clock_.Elapsed() - since_);
    return std::max(std::chrono::ceil<milliseconds>(left), milliseconds(0));
  }

 private:
  static std::optional<Duration> LimitOf(int seconds) {
    if (seconds <= 0) return std::nullopt;
    return std::chrono::seconds(seconds);
  }

  const dos::DosClock& clock_;
  std::optional<Duration> notice_;
  std::optional<Duration> idle_;
  Duration since_{};
};

// A key, or the code of the time limit that ran out first. The text cursor is shown while the
// field waits and hidden again as soon as the wait is over.
std::variant<pc::KeyPress, int> WaitForKey(dos::BiosKeyboard& keyboard, FieldCells& cells,
                                           const FieldEditState& state, const FieldLimits& limits) {
  if (state.length() > 0) cells.PlaceCursor(state.cursor());
  if (state.ShowsCursor()) cells.SetCursorStartLine(state.CursorStartLine());
  std::variant<pc::KeyPress, int> result;
  while (true) {
    if (std::optional<int> code = limits.RunOut()) {
      result = *code;
      break;
    }
    if (std::optional<pc::KeyPress> key = keyboard.WaitKey(limits.TimeToNext())) {
      result = *key;
      break;
    }
  }
  cells.SetCursorStartLine(kHiddenStartLine);
  return result;
}

// Edits the field until something ends it.
state::FieldResults EditField(state::Shell& shell, const state::FieldSettings& field) {
  auto options = static_cast<std::uint16_t>(field.options | shell.state.inputOptions);
  int length = std::max(field.length, 0);
  bool rightAligned = (options & kRightAligned) != 0;
  shell.keyboard.SetLocks(LocksOf(options));

  FieldCells cells(shell, field);
  FieldEditState state(length, options, ReadStartingText(cells, length, rightAligned));
  std::uint8_t editAttribute = Attribute(field.editColour & 15, field.background);
  DrawCells(cells, state.text(), 0, length, editAttribute);

  FieldLimits limits(shell.clock, field.noticeLimit, field.idleLimit);
  int keyCode = state::kEnterCode;
  bool timedOut = false;
  while (true) {
    std::variant<pc::KeyPress, int> waited = WaitForKey(shell.keyboard, cells, state, limits);
    if (const int* limitCode = std::get_if<int>(&waited)) {
      keyCode = *limitCode;
      timedOut = true;
      break;
    }
    limits.Restart();  // every key counts, whatever it does
    KeyOutcome outcome = state.Handle(std::get<pc::KeyPress>(waited));
    if (outcome.kind == KeyOutcome::Kind::kEnded) {
      keyCode = outcome.keyCode;
      break;
    }
    if (outcome.kind == KeyOutcome::Kind::kRefused) shell.sound.ErrorBeep();
    if (outcome.kind == KeyOutcome::Kind::kChanged) {
      DrawCells(cells, state.text(), std::max(state.cursor() - 1, 0), length, editAttribute);
    }
  }

  // A NUL read from the screen ends the text.
  std::string text = state.text().substr(0, state.text().find('\0'));
  DrawFinal(cells, text, length, Attribute(field.colour & 15, field.background), rightAligned);
  if (keyCode == state::kIdleCode) throw IdleLimitReached(timedOut);
  return {keyCode, text, FieldValue(text)};
}

}  // namespace

pc::LockStates LocksOf(std::uint16_t options) {
  return {(options & kStartInInsertMode) != 0, (options & kCapsLockOn) != 0,
          (options & kNumLockOn) != 0, (options & kScrollLockOn) != 0};
}

state::FieldResults FieldEditor(state::Shell& shell, const state::FieldSettings& field) {
  state::FieldResults results;
  try {
    results = EditField(shell, field);
  } catch (...) {
    ResetFieldSettings(shell.state);
    throw;
  }
  ResetFieldSettings(shell.state);
  return results;
}

state::ScreenId IdleLimitReached::Resume(state::Shell& shell) const {
  SignOffUser(shell, timedOut ? pc::SignEventKind::kIdleSignOff : pc::SignEventKind::kSignOff);
  return state::ScreenId::kSignOff;
}

}  // namespace ui
