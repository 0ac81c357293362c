#include "base/cp437.hpp"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(Cp437, KnownGlyphs) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  for (Case c : {Case{0xB1, U'▒'},
                 {0xBA, U'║'},
                 {0xCD, U'═'},
                 {0xC4, U'─'},
                 {0xDB, U'█'},
                 {0x01, U'☺'},
                 {0x7F, U'⌂'},
                 {0x80, U'Ç'},
                 {0xE1, U'ß'},
                 {0xFE, U'■'},
                 {0x41, U'A'},
                 {0x00, U' '},
                 {0xFF, U' '}}) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << std::hex << int{c.byte};
  }
}

TEST(Cp437, EveryGlyphLeadsBackToItsByte) {
  for (int byte = 0x01; byte <= 0xFE; ++byte) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(byte))), byte)
        << std::hex << byte;
  }
  EXPECT_EQ(UnicodeToCp437(U' '), 0x20);  // not 0x00 or 0xFF, which also show as blanks
  EXPECT_EQ(UnicodeToCp437(U'\u00A0'), 0xFF);
}

TEST(Cp437, PlainAsciiMapsToItselfAndOthersToNothing) {
  EXPECT_EQ(UnicodeToCp437(U'\x03'), 0x03);
  EXPECT_EQ(UnicodeToCp437(U'\x7F'), 0x7F);
  EXPECT_EQ(UnicodeToCp437(U'z'), 'z');
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), std::nullopt);
}

TEST(Cp437, TextBecomesUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB A\x01\xB1"), "╔═╗ A☺▒");
  std::string out;
  AppendUtf8(out, U'\U0001F600');
  EXPECT_EQ(out, "\xF0\x9F\x98\x80");
}

TEST(Cp437, TypedUtf8BecomesCodePage437) {
  EXPECT_EQ(Utf8ToCp437("caf\u00E9 \u2592"), "caf\x82 \xB1");
  // A character the code page lacks, and bytes that are not UTF-8, become the replacement.
  EXPECT_EQ(Utf8ToCp437("\u20AC1 \xC3 \xED\xA0\x80"), "?1 ? ???");
  std::size_t at = 0;
  EXPECT_FALSE(DecodeUtf8("\xC0\xAF", at));  // an overlong slash
  EXPECT_EQ(at, 0u);
}

// ASCII takes a short way; the cases around it show that the other sequences did not change.
TEST(Cp437, Utf8SequencesDecodeOrAreRefusedInPlace) {
  struct Case {
    std::string_view text;
    std::size_t from;
    std::optional<char32_t> code;
    std::size_t after;
  };
  const Case cases[] = {
      {"A", 0, U'A', 1},
      {"\x7F", 0, U'\x7F', 1},
      {"a\xC2\x80", 1, U'\u0080', 3},  // the smallest of two bytes
      {"\xE2\x94\x80", 0, U'─', 3},
      {"x\xF0\x9F\x98\x80", 1, U'\U0001F600', 5},
      {"ab\xE2\x94", 2, std::nullopt, 2},        // cut short by the text's end
      {"\xE2\x94\x41", 0, std::nullopt, 0},      // an A where a continuation belongs
      {"\x80", 0, std::nullopt, 0},              // a continuation byte alone
      {"\xC0\xAF", 0, std::nullopt, 0},          // overlong
      {"\xED\xA0\x80", 0, std::nullopt, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 0, std::nullopt, 0},  // beyond U+10FFFF
      {"\xFF", 0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    std::size_t at = c.from;
    EXPECT_EQ(DecodeUtf8(c.text, at), c.code) << testing::PrintToString(c.text);
    EXPECT_EQ(at, c.after) << testing::PrintToString(c.text);
  }
}

TEST(Cp437, AsciiStandInsKeepTheFrameReadable) {
  EXPECT_EQ(Cp437ToAscii(0xC9), '+');  // ╔
  EXPECT_EQ(Cp437ToAscii(0xCD), '=');  // ═
  EXPECT_EQ(Cp437ToAscii(0xBA), '|');  // ║
  EXPECT_EQ(Cp437ToAscii(0xC4), '-');  // ─
  EXPECT_EQ(Cp437ToAscii(0xB1), '#');  // ▒
  EXPECT_EQ(Cp437ToAscii(0x82), 'e');  // é
  EXPECT_EQ(Cp437ToAscii('Q'), 'Q');
  for (int byte = 0; byte < 256; ++byte) {
    char stand = Cp437ToAscii(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(stand >= 0x20 && stand < 0x7F) << std::hex << byte;
  }
}

}  // namespace
}  // namespace pc
