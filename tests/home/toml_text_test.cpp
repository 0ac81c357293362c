#include "home/toml_text.hpp"

#include <gtest/gtest.h>

#include "home/machine_config_file.hpp"
#include "home/toml.hpp"

namespace pc {
namespace {

TEST(TomlTextTest, CharactersTheParserCannotReadAreFoundWhereTheyStand) {
  EXPECT_FALSE(FindUnreadableCharacter("a = 'caf\u00e9 \u2500 \ufeff \uff20'\n"));
  std::optional<UnreadableCharacter> found = FindUnreadableCharacter("a = 1\nb = '\xef\xb3\xbf'\n");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->line, 2);
  EXPECT_EQ(found->column, 6);
  EXPECT_EQ(found->Describe(), "the character U+FCFF cannot be read; remove it");
  EXPECT_TRUE(FindUnreadableCharacter("a = '\ufb26'"));
  EXPECT_TRUE(FindUnreadableCharacter("# \ufefe"));
  EXPECT_FALSE(FindUnreadableCharacter("a = '\ufb25 \xff\xfe'"));  // not UTF-8: the parser's to say
  EXPECT_FALSE(FindUnreadableCharacter("a = \"\"\"x\\\n y\"\"\" # \x7f\n"));  // ASCII alone
}

// Texts that the parser may be given. TOML allows characters beyond ASCII only in strings and
// comments, so none of these is refused.
TEST(TomlTextTest, CharactersInStringsAndCommentsAreLeftToTheParser) {
  const char* const kAccepted[] = {
      "a = \"caf\u00e9 \u03df \u2c5e \u3057\"  # \u03b1\u03b2 \u3000\n",
      "'\u03df' = 1\n\"\u03e0\" = 2\n",
      "a = '\\\u03df'\n",                           // a literal string has no escapes
      "a = \"\\\"\u03df\"\n",                       // an escaped quote does not end the string
      "a = \"\"\"x\n\u03df \"\" \u03df\"\"\"\"\n",  // one of the closing quotes is the string's
      "a = '''\n\u03df '' \u03df'''''\n",
      "a = \"\"\"x\\\n  e\u00e9\"\"\"\n",  // the continued line begins with ASCII
      "a = \"\"\"\\\\\u00e9\"\"\"\n",      // an escaped backslash
      "a = \"\"\"\\\"\u00e9\"\"\"\n",      // an escaped quote
      "a = 1\xcf\n",                       // not UTF-8: the parser reports it
      "# \u03df\r\na = 1\n",
      "a = \"\\u00e9\"\n",
  };
  for (const char* text : kAccepted) {
    EXPECT_EQ(FindUnreadableCharacter(text), std::nullopt) << text;
  }
}

// Where the parser tests a character for whitespace, one of U+00A1..U+0499 or U+2C5E..U+3057
// (but U+3000) takes it into undefined behaviour; outside strings and comments every character
// beyond ASCII is refused, being no TOML anyway.
TEST(TomlTextTest, CharactersTheParserWouldTestForWhitespaceAreRefused) {
  struct Case {
    const char* text;
    int line;
    int column;
    const char* why;
  };
  const Case kRefused[] = {
      {"\xcf\x9f\x10rdC\x1e", 1, 1,  // found by the fuzzer
       "the character U+03DF may stand only in a quoted string or a comment"},
      {"a = 1\u00e9", 1, 6, "the character U+00E9 may stand only in a quoted string or a comment"},
      {"a = 1 \u00a0", 1, 7, "the character U+00A0 may stand only in a quoted string or a comment"},
      {"a = 1\nb = \u3057", 2, 5,
       "the character U+3057 may stand only in a quoted string or a comment"},
      {"\u03b1 = 1", 1, 1, "the character U+03B1 may stand only in a quoted string or a comment"},
      {"a = \"x\"\u2c5e", 1, 8,
       "the character U+2C5E may stand only in a quoted string or a comment"},
      {"a = 'x'\u0101", 1, 8,
       "the character U+0101 may stand only in a quoted string or a comment"},
      {"a = \"\"\"x\"\"\"\"\u0101", 1, 13,
       "the character U+0101 may stand only in a quoted string or a comment"},
      {"a = '''x'''''\u0101", 1, 14,
       "the character U+0101 may stand only in a quoted string or a comment"},
      {"a = \"x\n\u0101\"", 2, 1,  // a string ends with its line
       "the character U+0101 may stand only in a quoted string or a comment"},
      {"# x\n\u0101", 2, 1, "the character U+0101 may stand only in a quoted string or a comment"},
      {"a = \"\"\"\\\u00e9\"\"\"", 1, 9, "the character U+00E9 cannot follow a backslash"},
      {"a = \"\"\"x\\\n  \u00e9\"\"\"", 2, 3,
       "the character U+00E9 cannot begin a line continued by a backslash; write it as \\u00E9"},
      {"a = \"\"\"x\\ \t\r\n\n \u00a0\u3000\u0101\"\"\"", 3, 4,
       "the character U+0101 cannot begin a line continued by a backslash; write it as \\u0101"},
      {"a = \"\"\"x\\ \u3057\"\"\"", 1, 11,
       "the character U+3057 cannot begin a line continued by a backslash; write it as \\u3057"},
  };
  for (const Case& refused : kRefused) {
    std::optional<UnreadableCharacter> found = FindUnreadableCharacter(refused.text);
    ASSERT_TRUE(found) << refused.text;
    EXPECT_EQ(found->line, refused.line) << refused.text;
    EXPECT_EQ(found->column, refused.column) << refused.text;
    EXPECT_EQ(found->Describe(), refused.why) << refused.text;
  }
  // Long ASCII before the first character beyond it, a DEL among it.
  std::optional<UnreadableCharacter> late =
      FindUnreadableCharacter("# " + std::string(5000, 'x') + "\na = '\x7f'\nb = \u3057");
  ASSERT_TRUE(late);
  EXPECT_EQ(late->line, 3);
  EXPECT_EQ(late->column, 5);
  // Characters the parser's test answers for are left to it.
  EXPECT_FALSE(FindUnreadableCharacter("a = \"\"\"x\\\n  \u049a\"\"\""));
  EXPECT_FALSE(FindUnreadableCharacter("a = \"\"\"x\\\n  \u2c5d\u3058\"\"\""));
}

TEST(TomlTextTest, AMachineTomlHoldingOneIsRefusedWithItsPlace) {
  try {
    ParseMachineConfig("# \xef\xb3\xbf\n", "/tmp/machine.toml");
    FAIL() << "accepted";
  } catch (const ConfigError& error) {
    EXPECT_STREQ(error.what(),
                 "/tmp/machine.toml:1:3: the character U+FCFF cannot be read; remove it");
  }
}

TEST(TomlTextTest, CommentsAreEmptiedInTheirPlaces) {
  struct Case {
    std::string_view text, kept;
  };
  const Case cases[] = {
      {"# a\n  \t# b c\na = 1 # d\n#e", "\n\na = 1 #\n#e"},
      {"# a\r\nb = 2\r\n", "\r\nb = 2\r\n"},
      {"[t] # x\r\nb = [1, # it's one\n\t2]\t#\ttwo\nc = 3\n",
       "[t] #\r\nb = [1, #\n\t2]\t#\nc = 3\n"},
      // Left to the parser: what it may refuse, and lines that may lie in a multi-line string.
      {"# caf\u00e9\n#\x01\n# \xff\n", "# caf\u00e9\n#\x01\n# \xff\n"},
      {"a = 1 # caf\u00e9\nb = 2 #\x7f\n", "a = 1 # caf\u00e9\nb = 2 #\x7f\n"},
      {"a = \"\"\"\n# b\n\"\"\"\n", "a = \"\"\"\n# b\n\"\"\"\n"},
      {"a = '''\n# b\n'''\n", "a = '''\n# b\n'''\n"},
      // A # after a quote may lie in a string; the last line keeps the file's end where it was.
      {"a = 'x # y' # z\nb = \"#\" # z\n", "a = 'x # y' # z\nb = \"#\" # z\n"},
      {"a = 1\nb = 2 # z\n", "a = 1\nb = 2 # z\n"},
      {"a = 1\n# z\n", "a = 1\n# z\n"},
      {"a = 1 # y\n\n", "a = 1 #\n\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(WithoutComments(c.text), c.kept) << c.text;
}

// The parser reads the text without its comments as it read the whole: the same table, or the
// same error at the same place.
TEST(TomlTextTest, TheParserReadsTheSameWithoutComments) {
  const char* const kTexts[] = {
      "a = 1 # x\n[t] # y\nb = [1, # one\n  2, # two\n] # end\n",
      "a = 1979-05-27 # x\nb = 07:32:00 # y\nc = true# z\nd = 1.5\t# w\r\n",
      "a = [1, # x\n",
      "a = [1, # x\n\n",
      "a = [1, # x\r\n\r\n",
      "a = { b = 1 # x\n}\n",
      "a = # x\n",
      "[t # x\n",
      "a # x\n= 1\n",
      "a = 1 # x\nb = = 2 # y\n",
      "a = 1 # x\na = 2 # y\n",
      "a = 1 # x\n# y\nb = 'c # d\n",
      // found by the fuzzer: the parser decodes ahead, and meets the byte that is no UTF-8
      // sooner in a shorter text
      "(a = [1, # xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n  2] # \x86\n",
      "a = [1, # x\n# y z\n",
  };
  for (const char* text : kTexts) {
    std::string kept = WithoutComments(text);
    try {
      toml::table whole = toml::parse(text);
      EXPECT_EQ(toml::parse(kept), whole) << text;
    } catch (const toml::parse_error& whole) {
      try {
        toml::table accepted = toml::parse(kept);
        ADD_FAILURE() << "accepted without comments: " << text;
      } catch (const toml::parse_error& error) {
        EXPECT_EQ(error.description(), whole.description()) << text;
        EXPECT_EQ(error.source().begin, whole.source().begin) << text;
      }
    }
  }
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
