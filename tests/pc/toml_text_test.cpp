#include "pc/toml_text.hpp"

#include <gtest/gtest.h>

#include "pc/machine_config.hpp"

namespace pc {
namespace {

TEST(TomlTextTest, CharactersTheParserCannotReadAreFoundWhereTheyStand) {
  EXPECT_FALSE(FindUnreadableCharacter("a = 'caf\u00e9 \u2500 \ufeff \uff20'\n"));
  std::optional<UnreadableCharacter> found = FindUnreadableCharacter("a = 1\nb = '\xef\xb3\xbf'\n");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->line, 2);
  EXPECT_EQ(found->column, 6);
  EXPECT_EQ(found->Describe(), "the character U+FCFF cannot be read; remove it");
  EXPECT_TRUE(FindUnreadableCharacter("\ufb26"));
  EXPECT_TRUE(FindUnreadableCharacter("\ufefe"));
  EXPECT_FALSE(FindUnreadableCharacter("\ufb25 \xff\xfe"));  // not UTF-8: the parser's to say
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

}  // namespace
}  // namespace pc
