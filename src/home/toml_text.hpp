#pragma once
// Text that the TOML parser cannot be given. Its test for whitespace beyond ASCII runs into a
// place it marks unreachable, which is undefined behaviour, for U+00A1..U+0499,
// U+2C5E..U+3057 (but U+3000) and U+FB26..U+FEFE. It makes that test on every character outside
// strings and comments, and in a multi-line basic string after a backslash, so such a file is
// refused before it is parsed:
// - U+FB26..U+FEFE (presentation forms and half-width marks) anywhere: none of them is a
//   character DARO shows or stores;
// - any character beyond ASCII outside strings and comments, where TOML allows none;
// - after a backslash in a multi-line basic string, the characters above, which can be written
//   there as an escape (\u00E9).

#include <optional>
#include <string>
#include <string_view>

namespace pc {

struct UnreadableCharacter {
  enum class Problem {
    kNeverReadable,
    kOutsideStrings,
    kAfterBackslash,
    kBeginsContinuedLine,
  };
  int line = 1;    // 1-based, as the parser counts
  int column = 1;  // in characters
  char32_t character = 0;
  Problem problem = Problem::kNeverReadable;
  std::string Describe() const;  // "the character U+FCFF cannot be read; remove it"
};

// The first such character of `text`; nothing when there is none. Bytes that are not UTF-8 are
// left to the parser, which reports them.
std::optional<UnreadableCharacter> FindUnreadableCharacter(std::string_view text);

// `text` with the comment lines emptied (lines that hold nothing but a comment of printable
// ASCII), every line where it was, and the text of such a comment after a key or a table header
// dropped, its # kept; so the parser reports the same places. The parser reads a comment
// character by character, and the comments of a machine.toml are most of its text and were most
// of the shell's work before its first screen. A text that may hold a multi-line string comes
// back as it was (a line inside one is no comment), and so does one that is not UTF-8.
std::string WithoutComments(std::string_view text);

}  // namespace pc
