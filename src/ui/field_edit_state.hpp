#pragma once
// The editing of one field's text, key by key, apart from the screen and the waiting: the text,
// the cursor, the insert mode and the option word, and what each key does to them.

#include <cstdint>
#include <string>
#include <string_view>

#include "hardware/keyboard.hpp"

namespace ui {

// What a key did to the field.
struct KeyOutcome {
  enum class Kind {
    kNone,     // nothing, or the cursor moved: the text stands as it was
    kChanged,  // the text changed and is to be drawn again
    kRefused,  // not allowed here: the error beep, nothing changed
    kEnded,    // the field ends with `keyCode`
  };
  Kind kind = Kind::kNone;
  int keyCode = 0;
  bool operator==(const KeyOutcome&) const = default;
};

class FieldEditState {
 public:
  // A field of `length` cells (0: a wait for a key) holding `text`, at most `length` long.
  FieldEditState(int length, std::uint16_t options, std::string text);

  KeyOutcome Handle(pc::KeyPress key);

  const std::string& text() const { return text_; }
  int cursor() const { return cursor_; }
  int length() const { return length_; }
  std::uint16_t options() const { return options_; }
  bool insertMode() const { return insertMode_; }
  // Character keys count only when the option word allows typing at all.
  bool TypingAllowed() const;
  // The text cursor is shown only in a field that takes typing.
  bool ShowsCursor() const { return length_ > 0 && TypingAllowed(); }
  std::uint8_t CursorStartLine() const;

 private:
  KeyOutcome HandleExtended(std::uint8_t scan);
  KeyOutcome HandleCharacter(pc::KeyPress key);
  KeyOutcome TypeCharacter(std::uint8_t character);
  bool CharacterAllowed(std::uint8_t character) const;
  // Ends the field with `keyCode`, unless extended keys may not end it.
  KeyOutcome EndByKey(int keyCode) const;
  // Removes the text from `from` to its end.
  void CutFrom(int from) { text_.erase(static_cast<std::size_t>(from)); }
  int TextLength() const { return static_cast<int>(text_.size()); }
  void WordLeft();
  void WordRight();

  int length_;
  std::uint16_t options_;
  std::string text_;
  int cursor_ = 0;
  bool insertMode_;
};

// The text as a number when it is one or more digits 0-9 spelling a value below 32768, else 0.
int FieldValue(std::string_view text);

}  // namespace ui
