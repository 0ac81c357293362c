/*
 * Checks the steps that guard the TOML parser: finding characters it cannot read, and emptying
 * comment lines before it runs. Both are tested directly and through ParseMachineConfig, where
 * errors must still name the line and column of the text as written.
 */
#include "pc/toml_text.hpp"

#include <gtest/gtest.h>

#include "pc/machine_config.hpp"

namespace pc {
namespace {

TEST(TomlTextTest, CharactersTheParserCannotReadAreFoundWhereTheyStand) {
  EXPECT_FALSE(FindUnreadableCharacter("a = 'caf\u00e9 \u2500 \ufeff \uff20'\n"));
  // The bytes EF B3 BF encode U+FCFF. Five characters precede it on the second line, so it stands
  // in column 6.
  std::optional<UnreadableCharacter> found = FindUnreadableCharacter("a = 1\nb = '\xef\xb3\xbf'\n");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->line, 2);
  EXPECT_EQ(found->column, 6);
  EXPECT_EQ(found->Describe(), "the character U+FCFF cannot be read; remove it");
  // U+FB26 and U+FEFE are refused while their neighbours U+FB25 and U+FEFF pass, which pins both
  // edges.
  EXPECT_TRUE(FindUnreadableCharacter("\ufb26"));
  EXPECT_TRUE(FindUnreadableCharacter("\ufefe"));
  EXPECT_FALSE(FindUnreadableCharacter("\ufb25 \xff\xfe"));  // not UTF-8: the parser's to say
}

// The character is refused even inside a comment, so the search has to see the text before comment
// lines are emptied.
TEST(TomlTextTest, AMachineTomlHoldingOneIsRefusedWithItsPlace) {
  try {
    ParseMachineConfig("# \xef\xb3\xbf\n", "/tmp/machine.toml");
    FAIL() << "accepted";
  } catch (const ConfigError& error) {
    EXPECT_STREQ(error.what(),
                 "/tmp/machine.toml:1:3: the character U+FCFF cannot be read; remove it");
  }
}

TEST(TomlTextTest, CommentLinesAreEmptiedInTheirPlaces) {
  struct Case {
    std::string_view text, kept;
  };
  // Line ends stay, CR included, so later lines keep their numbers. A comment behind a value is
  // kept.
  const Case cases[] = {
      {"# a\n  \t# b c\na = 1 # d\n#e", "\n\na = 1 # d\n"},
      {"# a\r\nb = 2\r\n", "\r\nb = 2\r\n"},
      // Left to the parser: what it may refuse, and lines that may lie in a multi-line string.
      {"# caf\u00e9\n#\x01\n# \xff\n", "# caf\u00e9\n#\x01\n# \xff\n"},
      {"a = \"\"\"\n# b\n\"\"\"\n", "a = \"\"\"\n# b\n\"\"\"\n"},
      {"a = '''\n# b\n'''\n", "a = '''\n# b\n'''\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutCommentLines(c.text), c.kept) << c.text;
}

TEST(TomlTextTest, ASyntaxErrorBelowCommentsIsReportedAtItsOwnLine) {
  try {
    ParseMachineConfig("# one\n# two\n  # three\nversion = = 1\n", "/tmp/machine.toml");
    FAIL() << "accepted";
  } catch (const ConfigError& error) {
    EXPECT_EQ(std::string(error.what()).rfind("/tmp/machine.toml:4:", 0), 0u) << error.what();
  }
}

}  // namespace
}  // namespace pc
