#pragma once
// Text that the TOML parser cannot be given. The parser's test for whitespace beyond ASCII runs
// into a place it marks unreachable for the characters U+FB26..U+FEFE (presentation forms and
// half-width marks), which is undefined behaviour; a file holding one is refused before it is
// parsed. None of them is a character DARO shows or stores.

#include <optional>
#include <string>
#include <string_view>

namespace pc {

struct UnreadableCharacter {
  int line = 1;    // 1-based, as the parser counts
  int column = 1;  // in characters
  char32_t character = 0;
  std::string Describe() const;  // "the character U+FCFF cannot be read; remove it"
};

// The first such character of `text`; nothing when there is none. Bytes that are not UTF-8 are
// left to the parser, which reports them.
std::optional<UnreadableCharacter> FindUnreadableCharacter(std::string_view text);

}  // namespace pc
