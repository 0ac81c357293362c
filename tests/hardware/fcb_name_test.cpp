/*
 * Checks how text is split into a drive number, a blank-padded eight-character name and a
 * three-character extension, how such a pattern matches a directory entry, and how the fields are
 * joined back into a readable name. ParseFcbName supplies the patterns; EntryFcbName and
 * LabelFcbName supply the fields to match or to join.
 */
#include "hardware/fcb_name.hpp"

#include <gtest/gtest.h>

namespace {

TEST(FcbNameTest, ParsesDriveNameAndExtensionAsDosDoes) {
  struct Case {
    const char* text;
    bool blanksInName;
    // 0 when the text names no drive, 1 for A, 2 for B.
    int drive;
    const char* name;
    const char* extension;
  } cases[] = {
      {"A:MENU.MNU", false, 1, "MENU    ", "MNU"},
      {"b:menu.mnu", false, 2, "MENU    ", "MNU"},
      {"MENU", false, 0, "MENU    ", "   "},
      {"*.MNU", false, 0, "????????", "MNU"},
      {"PA*X.M*", false, 0, "PA??????", "M??"},
      {"M?NU.MNU", false, 0, "M?NU    ", "MNU"},
      {"LONGERNAME.TEXT", false, 0, "LONGERNA", "TEX"},
      {" ;:A:X", false, 1, "X       ", "   "},  // leading separators are skipped
      {"A:", false, 1, "        ", "   "},
      {"A:.MNU", false, 1, "        ", "MNU"},
      {"1:X", false, pc::FcbName::kInvalidDrive, "X       ", "   "},
      {"A:PAY DISK.ABC", false, 1, "PAY     ", "   "},  // a blank ends a file name
      {"A:PAY DISK.ABC", true, 1, "PAY DISK", "ABC"},   // but not a volume label
  };
  for (const Case& c : cases) {
    pc::FcbName parsed = pc::ParseFcbName(c.text, c.blanksInName);
    EXPECT_EQ(parsed.drive, c.drive) << c.text;
    EXPECT_EQ(parsed.name, c.name) << c.text;
    EXPECT_EQ(parsed.extension, c.extension) << c.text;
  }
}

TEST(FcbNameTest, QuestionMarksMatchAnyCharacterBlanksIncluded) {
  pc::FcbName entry = pc::EntryFcbName("MENU.MNU");
  EXPECT_TRUE(pc::ParseFcbName("MENU.MNU").Matches(entry));
  EXPECT_TRUE(pc::ParseFcbName("*.*").Matches(entry));
  EXPECT_TRUE(pc::ParseFcbName("MENU????.M??").Matches(entry));
  // A missing extension parses as three blanks, which do not match MNU.
  EXPECT_FALSE(pc::ParseFcbName("MENU").Matches(entry));
  EXPECT_FALSE(pc::ParseFcbName("MENUS.MNU").Matches(entry));
}

TEST(FcbNameTest, FoundNamesJoinTheFieldsUpToTheirBlanks) {
  EXPECT_EQ(pc::FoundName(pc::EntryFcbName("MENU.MNU"), false), "MENU.MNU");
  EXPECT_EQ(pc::FoundName(pc::EntryFcbName("README"), false), "README");
  EXPECT_EQ(pc::FoundName(pc::LabelFcbName("PAYROLLDISK"), true), "PAYROLLDISK");
  // The label splits into "PAY DISK" and "A B"; each field is cut at its first blank, giving PAY
  // and A, joined without a dot.
  EXPECT_EQ(pc::FoundName(pc::LabelFcbName("PAY DISKA B"), true), "PAYA");
  EXPECT_EQ(pc::FoundName(pc::LabelFcbName("PAYDISK"), true), "PAYDISK");
}

}  // namespace
