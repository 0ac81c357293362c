#include "ui/field_edit_state.hpp"

#include <algorithm>

#include "state/key_codes.hpp"
#include "ui/field_options.hpp"

namespace ui {
namespace {

constexpr KeyOutcome kNothing{};
constexpr KeyOutcome kChanged{KeyOutcome::Kind::kChanged};
constexpr KeyOutcome kRefused{KeyOutcome::Kind::kRefused};

constexpr KeyOutcome Ended(int keyCode) {
  return {KeyOutcome::Kind::kEnded, keyCode};
}

bool IsDigit(std::uint8_t c) {
  return c >= '0' && c <= '9';
}

}  // namespace

FieldEditState::FieldEditState(int length, std::uint16_t options, std::string text)
    : length_(std::max(length, 0)),
      options_(options),
      text_(std::move(text)),
      insertMode_((options & kStartInInsertMode) != 0) {
  if (TextLength() > length_) CutFrom(length_);
}

bool FieldEditState::TypingAllowed() const {
  return (options_ & kNoTyping) != kNoTyping;
}

std::uint8_t FieldEditState::CursorStartLine() const {
  return static_cast<std::uint8_t>(options_ & kCursorStartLine);
}

KeyOutcome FieldEditState::Handle(pc::KeyPress key) {
  if (key.character != 0) return HandleCharacter(key);
  // Ctrl+Break gives no scan code and counts as the key with code 2.
  std::uint8_t scan = key.scan == 0 ? state::kIdleCode : key.scan;
  if (length_ == 0) return EndByKey(scan);
  return HandleExtended(scan);
}

KeyOutcome FieldEditState::EndByKey(int keyCode) const {
  return (options_ & kNoExtendedExit) != 0 ? kRefused : Ended(keyCode);
}

KeyOutcome FieldEditState::HandleExtended(std::uint8_t scan) {
  std::string before = text_;
  switch (scan) {
    case state::kBackTabCode:  // Shift+Tab
      if (cursor_ == 0) return EndByKey(state::kBackTabCode);
      cursor_ = 0;
      return kNothing;
    case state::kLeftKey:
      cursor_ = std::max(cursor_ - 1, 0);
      return kNothing;
    case state::kRightKey:
      cursor_ = std::min(cursor_ + 1, TextLength());
      return kNothing;
    case state::kInsKey:
      // The cursor shows the mode: a block and a thin line trade places.
      insertMode_ = !insertMode_;
      options_ ^= kCursorStartLine;
      return kNothing;
    case state::kDelKey:
      if (cursor_ < TextLength()) text_.erase(static_cast<std::size_t>(cursor_), 1);
      break;
    case state::kCtrlLeftKey:
      WordLeft();
      return kNothing;
    case state::kCtrlRightKey:
      WordRight();
      return kNothing;
    case state::kCtrlEndKey:
      CutFrom(cursor_);
      break;
    default:
      return EndByKey(scan);
  }
  return text_ == before ? kNothing : kChanged;
}

KeyOutcome FieldEditState::HandleCharacter(pc::KeyPress key) {
  if (!TypingAllowed()) return kNothing;
  std::string before = text_;
  if (key.character == '+' && key.scan == state::kKeypadPlusScan) {
    CutFrom(cursor_);
    return Ended(state::kEnterCode);
  }
  switch (key.character) {
    case state::kEnterCharacter:
      return Ended(state::kEnterCode);
    case state::kTabCharacter:
      if (cursor_ == TextLength()) return EndByKey(state::kTabCode);
      cursor_ = TextLength();
      return kNothing;
    case state::kBackspaceCharacter:
      if (cursor_ > 0) text_.erase(static_cast<std::size_t>(--cursor_), 1);
      break;
    case state::kEscapeCharacter:
      text_.clear();
      cursor_ = 0;
      break;
    default:
      return TypeCharacter(key.character);
  }
  return text_ == before ? kNothing : kChanged;
}

bool FieldEditState::CharacterAllowed(std::uint8_t character) const {
  if ((options_ & kNumericOnly) != 0) return character >= 0x2C && character <= 0x3A;
  if ((options_ & kNoDigits) != 0) return !IsDigit(character);
  return true;
}

KeyOutcome FieldEditState::TypeCharacter(std::uint8_t character) {
  if (cursor_ == length_ || !CharacterAllowed(character)) return kRefused;
  auto at = static_cast<std::size_t>(cursor_);
  char c = static_cast<char>(character);
  if (insertMode_) {
    text_.insert(at, 1, c);
    if (TextLength() > length_) text_.pop_back();  // a full field loses its last character
  } else if (at < text_.size()) {
    text_[at] = c;
  } else {
    text_.push_back(c);
  }
  ++cursor_;
  if (cursor_ == length_ && (options_ & kAutoEnd) != 0) return Ended(state::kEnterCode);
  return kChanged;
}

// To the beginning of the word the cursor stands in, or of the word before when it stands at a
// beginning or on blanks; a beginning is a non-blank after a blank, and cell 0 when none is left.
void FieldEditState::WordLeft() {
  int at = cursor_ - 1;
  while (at > 0 && !(text_[static_cast<std::size_t>(at)] != ' ' &&
                     text_[static_cast<std::size_t>(at - 1)] == ' ')) {
    --at;
  }
  cursor_ = std::max(at, 0);
}

// Past the first blank at or after the cursor and the blanks after it; the end of the text when
// no word follows.
void FieldEditState::WordRight() {
  std::size_t blank = text_.find(' ', static_cast<std::size_t>(cursor_));
  std::size_t next = blank == std::string::npos ? blank : text_.find_first_not_of(' ', blank);
  cursor_ = next == std::string::npos ? TextLength() : static_cast<int>(next);
}

int FieldValue(std::string_view text) {
  constexpr int kLimit = 32768;
  if (text.empty()) return 0;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(static_cast<std::uint8_t>(c))) return 0;
    value = value * 10 + (c - '0');
    if (value >= kLimit) return 0;
  }
  return value;
}

}  // namespace ui
