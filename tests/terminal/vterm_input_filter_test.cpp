/*
 * Runs byte strings through VtermInputFilter and compares what it hands on, joined together, with
 * the expected bytes. The table test gives each case once whole and once byte by byte, so state
 * carried between calls is checked along with the rules. The second test looks at the pieces
 * themselves, at their length and where they begin.
 */
#include "terminal/vterm_input_filter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

// The pieces the filter hands on of `bytes`, given in parts of `part` bytes.
std::vector<std::string> Pieces(const std::string& bytes, std::size_t part) {
  // One filter takes all the parts, since a sequence or character cut by a part's end must be
  // continued in the next call. `part` must not be 0, or the loop would not advance.
  VtermInputFilter filter;
  std::vector<std::string> pieces;
  for (std::size_t at = 0; at < bytes.size(); at += part) {
    filter.Filter(std::string_view(bytes).substr(at, part),
                  [&](std::string_view piece) { pieces.emplace_back(piece); });
  }
  return pieces;
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  return joined;
}

TEST(VtermInputFilterTest, LeavesOutWhatLibvtermCannotTakeWhereverTheBytesAreSplit) {
  struct Case {
    const char* what;
    std::string given;
    std::string handedOn;
  };
  // Sixteen parameters have fifteen separators, which is why twenty colons below shrink to
  // fifteen. Zeros in front do not count towards the five digits: 0000042 stays whole while 100000
  // becomes 10000. In the title, "0;" and 254 letters make up the 256 bytes kept.
  const std::string sixteen = "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16";
  const std::string text = "caf\xc3\xa9 \xe2\x94\x80 \x1b[1;31mred\x1b[0m\r\n\x1b]0;title\a";
  const Case cases[] = {
      {"text and sequences", text, text},
      {"parameters past the 16th", sixteen + ";17;18mX", sixteen + "mX"},
      {"sub-parameters count as parameters", "\x1b[" + std::string(20, ':') + "m",
       "\x1b[" + std::string(15, ':') + "m"},
      {"digits past the fifth", "\x1b[1234567;0000042;100000H", "\x1b[12345;0000042;10000H"},
      {"C1 controls in UTF-8", "\xc2\x93quoted\xc2\x94 \xc2\xa0", "quoted \xc2\xa0"},
      {"a lead byte that nothing finishes", "\xc2\r\n\x80", "\xef\xbf\xbd\r\n\x80"},
      {"bytes of a sequence are no characters", "\x1b[\xc2\x93\x1b\xc2\x93x",
       "\x1b[\xc2\x93\x1b\xc2\x93x"},
      {"a title past its 256th byte", "\x1b]0;" + std::string(300, 't') + "\x1b\\ok",
       "\x1b]0;" + std::string(254, 't') + "\x1b\\ok"},
      {"a DCS string", "\x1bP$q+\x1b\\ok\x1bP$qm\a", "\x1bP\x1b\\ok\x1bP\a"},
      {"a repeat after a letter", "ab\r\n\x1b[3b", "ab\r\n\x1b[3b"},
      {"a repeat after a line", "\xe2\x95\x90\x1b[78b", "\xe2\x95\x90\x1b[78b"},
      {"a repeat of nothing", "\x1b[3bX", "\x1b[3\x18X"},
      {"a repeat after a character of no width", "\xcc\x81\x1b[b", "\xcc\x81\x1b[\x18"},
      {"a private sequence in b is no repeat", "\x1b[?3b\x1b[3 b", "\x1b[?3b\x1b[3 b"},
      {"a cancelled sequence", "\x1b[1\x18;;;;;;;;;;;;;;;;;;;;", "\x1b[1\x18;;;;;;;;;;;;;;;;;;;;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Joined(Pieces(c.given, c.given.size())), c.handedOn);
    // Parts of one byte cut every sequence and every multi-byte character at each possible place.
    EXPECT_EQ(Joined(Pieces(c.given, 1)), c.handedOn);
  }
}

TEST(VtermInputFilterTest, HandsOnLongRunsInPiecesThatKeepCharactersWhole) {
  std::string text = std::string(5000, 'a');
  for (int n = 0; n < 3000; ++n) text += "\xe6\x97\xa5";
  const std::string strays(10000, '\x80');  // continuation bytes that start no character
  for (const std::string& bytes : {text, strays}) {
    std::vector<std::string> pieces = Pieces(bytes, bytes.size());
    EXPECT_EQ(Joined(pieces), bytes);
    for (const std::string& piece : pieces) {
      // A piece may run up to six bytes past the limit.
      EXPECT_LE(piece.size(), VtermInputFilter::kPieceLimit + 6);
      if (bytes == text) {
        // A first byte of the form 10xxxxxx would mean that a character was cut in two. The strays
        // consist of such bytes alone, so only the text is checked.
        EXPECT_NE(static_cast<unsigned char>(piece[0]) & 0xc0, 0x80);
      }
    }
  }
}

}  // namespace
}  // namespace pc
