/*
 * Exercises the menu file codec, its text form and the daro menu command built on them. One sample
 * menu feeds several tests: it is encoded to bytes, decoded to records, formatted as text and
 * parsed back, and the bytes must come out unchanged. Bad text and bad files are checked by their
 * message and by the line or record it names. The command tests take the same path through files
 * in a temporary directory, with output and error text caught in two string streams that are
 * cleared before each run.
 */
#include "menus/menu_text.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "daro/menu_command.hpp"
#include "support/file_contents.hpp"
#include "support/scoped_umask.hpp"
#include "support/temporary_directory.hpp"

namespace menus {
namespace {

namespace fs = std::filesystem;

// A menu with what operators put in: blanks at a text's end, quotes, backslashes, pictures of
// the control codes, box drawing, accents and the no-break space 0xFF, a parent entry.
MenuRecords Sample() {
  // Records are indexed from 0 while the text and the messages count entries from 1, so records[1]
  // is printed as entry 2 and records[40] is the last one, entry 41.
  MenuRecords records;
  records[0] = {"Directory of C:", "", "DIR C:", 0};
  records[1] = {"Say \"hello\"  ", "*", "C:\\UTIL\\HELLO.BAT", 9};
  records[4] = {"\x01\x0E \xB0\xB1\xB2 \x81\xFF", "PAYDISK", "A:\\PAY\\PAYROLL.EXE /X", 3};
  records[6] = {"", "", "C:\\LEFT\\OVER.BAT", 0};  // a free slot that still holds a text
  records[40] = {"MAIN MENU", "", "C:\\MENUS\\MAIN.MNU", 2};
  return records;
}

TEST(MenuTextTest, FileRoundTripsThroughTextByteForByte) {
  std::string file = EncodeMenuFile(Sample());
  // 41 records of 173 bytes make 7093: free slots take up their full space in the file too.
  ASSERT_EQ(file.size(), 7093u);
  DecodedMenuFile decoded = DecodeMenuFile(file);
  ASSERT_EQ(decoded.error, "");
  std::string text = FormatMenuText(decoded.records);
  ParsedMenuText parsed = ParseMenuText(text);
  // The streamed message is evaluated on failure alone, so errors[0] is not touched while the list
  // is empty.
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].why;
  // Comparing bytes also covers records[6]: its title is empty, yet its leftover file
  // specification has to pass through the text, or the rebuilt file would differ.
  EXPECT_EQ(EncodeMenuFile(parsed.records), file);
  // A quote inside a text is doubled, backslashes stand as they are, and the two blanks at the
  // title's end are kept by the closing quote.
  EXPECT_NE(text.find(R"( 2 9 "*" "Say ""hello""  " "C:\UTIL\HELLO.BAT")"), std::string::npos)
      << text;
  EXPECT_NE(text.find("☺♫ ░▒▓ ü\u00A0"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n 4 "), std::string::npos);  // free entries are left out
}

TEST(MenuTextTest, CommentsBlankLinesAndLineEndsAreAccepted) {
  ParsedMenuText parsed = ParseMenuText(
      "\xEF\xBB\xBF# a menu\r\n\r\n   \t\n  3\t5 \"\"  \"Payroll\"\t\"A:PAY.EXE\"  \r\n41 0 \"\" "
      "\"\" "
      "\"\"");
  ASSERT_TRUE(parsed.errors.empty()) << parsed.errors[0].why;
  EXPECT_EQ(parsed.records[2].title, "Payroll");
  EXPECT_EQ(parsed.records[2].securityLevel, 5);
  EXPECT_EQ(parsed.lineOf[2], 4);
  EXPECT_EQ(parsed.lineOf[40], 5);
}

TEST(MenuTextTest, BadLinesAreReportedWithTheirNumbers) {
  struct Case {
    const char* line;
    const char* why;
  };
  // The doubled quote in the title x""y does not close it, so that case fails only at the b after
  // the file specification. The title of 31 digits is one over the limit, C3 lacks its second
  // byte, and C0 AF is an overlong form that UTF-8 forbids.
  const Case cases[] = {
      {R"(0 0 "" "x" "")", "expected an entry number 1..41"},
      {R"(42 0 "" "x" "")", "expected an entry number 1..41"},
      {R"(1x 0 "" "x" "")", "expected an entry number 1..41"},
      {R"(1 10 "" "x" "")", "expected a security level 0..9"},
      {R"(1 0 "" x "")", "expected the title in double quotes"},
      {R"(1 0 "" "x)", "the title has no closing quote"},
      {R"(1 0 "" "x""y" "a"b)", "a blank must follow the file specification"},
      {R"(1 0 "" "x" "" extra)", "unexpected text after the file specification"},
      {R"(1 0 "" "1234567890123456789012345678901" "")", "the title is longer than 30 characters"},
      {R"(1 0 "PAY DISK" "x" "")", "a volume label holds no blanks"},
      {"1 0 \"\" \"\xE2\x82\xAC\" \"\"", "the character U+20AC is not in code page 437"},
      {"1 0 \"\" \"\xC3\" \"\"", "the text is not valid UTF-8"},
      {"1 0 \"\" \"\xC0\xAF\" \"\"", "the text is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    ParsedMenuText parsed = ParseMenuText(std::string("# first\n") + c.line);
    ASSERT_EQ(parsed.errors.size(), 1u) << c.line;
    EXPECT_EQ(parsed.errors[0].line, 2) << c.line;
    // Only the start of the message is compared, so it may go on after the given words.
    EXPECT_EQ(parsed.errors[0].why.substr(0, std::string_view(c.why).size()), c.why) << c.line;
  }
  using namespace std::string_literals;
  // The s suffix keeps the literal's full length, so the NUL reaches the parser; as a const char*
  // in the table above, the line would end at the a.
  ParsedMenuText withNul = ParseMenuText("1 0 \"\" \"a\0b\" \"\""s);
  ASSERT_EQ(withNul.errors.size(), 1u);
  EXPECT_EQ(withNul.errors[0].why, "a text cannot hold a NUL");
  ParsedMenuText twice = ParseMenuText("5 0 \"\" \"a\" \"\"\n5 0 \"\" \"b\" \"\"\n");
  ASSERT_EQ(twice.errors.size(), 1u);
  EXPECT_EQ(twice.errors[0].why, "entry 5 is already given on line 1");
}

TEST(MenuTextTest, FilesThatAreNoMenusAreNamed) {
  // 100 is no multiple of 173. The next size, 42 * 173, is one, but it is a record more than a
  // menu holds.
  EXPECT_EQ(DecodeMenuFile(std::string(100, ' ')).error,
            "a menu file holds at most 41 records of 173 bytes, not 100 bytes");
  EXPECT_NE(DecodeMenuFile(std::string(42 * 173, '\0')).error, "");
  std::string noNul = EncodeMenuFile({});
  // Byte 2 * 173 + 31 = 377 starts the third record's volume label, behind a title of 30
  // characters and its NUL. Filling all 12 bytes leaves no NUL to end the label.
  noNul.replace(2 * 173 + 31, 12, std::string(12, 'V'));
  EXPECT_EQ(DecodeMenuFile(noNul).error, "record 3: the volume label has no NUL");
  // A shorter file, as a menu file opened empty and written in part: the rest is free.
  DecodedMenuFile shortFile = DecodeMenuFile(EncodeMenuFile(Sample()).substr(0, 2 * 173));
  EXPECT_EQ(shortFile.error, "");
  EXPECT_EQ(shortFile.records[1].fileSpec, "C:\\UTIL\\HELLO.BAT");
  EXPECT_EQ(shortFile.records[40].title, "");
}

class MenuCommandTest : public ::testing::Test {
 protected:
  // Keeps a DARO_HOME from the caller's environment away from the command.
  void SetUp() override { unsetenv("DARO_HOME"); }
  // Binary mode keeps line ends and menu bytes as given. The stream is a temporary, so it is
  // closed before the path is returned and the command can read the whole file.
  fs::path Write(const std::string& name, const std::string& content) {
    fs::path file = dir.path() / name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  // Both streams are emptied first and hold the last run's output alone, so a test must use or
  // save earlier output before it calls this again.
  int Run(const std::vector<std::string>& args) {
    out.str("");
    err.str("");
    return daro::RunMenuCommand(args, out, err);
  }
  testing_machine::TemporaryDirectory dir;
  std::ostringstream out, err;
};

TEST_F(MenuCommandTest, DumpAndBuildGiveTheSameFile) {
  std::string file = EncodeMenuFile(Sample());
  fs::path menu = Write("PAY.MNU", file);
  ASSERT_EQ(Run({"dump", menu.string()}), 0) << err.str();
  fs::path text = Write("pay.txt", out.str());
  fs::path rebuilt = dir.path() / "NEW.MNU";
  ASSERT_EQ(Run({"build", text.string(), rebuilt.string()}), 0) << err.str();
  EXPECT_EQ(testing_machine::FileContents(rebuilt), file);
}

TEST_F(MenuCommandTest, BuildChecksSpecificationsAndWritesNothingOnAnyError) {
  fs::path menu = Write("OLD.MNU", "old");
  fs::path text = Write("menu.txt",
                        "1 0 \"\" \"Fine\" \"DIR\"\n"
                        "2 0 \"\" \"Bad drive\" \"Q:PAY.EXE\"\n"
                        "3 0 \"\" \"Bad title\n"
                        "4 0 \"\" \"Bad menu\" \"C:\\MENUS\\PAY\\\\X.MNU\"\n");
  EXPECT_EQ(Run({"build", text.string(), menu.string()}), 1);
  EXPECT_NE(err.str().find(text.string() + ":2: SYS051 - INVALID DRIVE SPECIFICATION\n"),
            std::string::npos)
      << err.str();
  EXPECT_NE(err.str().find(text.string() + ":3: the title has no closing quote\n"),
            std::string::npos);
  EXPECT_NE(err.str().find(text.string() + ":4: SYS052"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find(":1:"), std::string::npos);
  EXPECT_EQ(testing_machine::FileContents(menu), "old");
}

TEST_F(MenuCommandTest, ABuiltMenuHasMode0644WhateverTheUmask) {
  fs::path text = Write("menu.txt", "1 0 \"\" \"Fine\" \"DIR\"\n");
  fs::path menu = dir.path() / "PAY.MNU";
  // A umask of 077 alone would cut 0644 down to 0600, and a umask of 0 would let through any wider
  // mode the file was created with.
  for (mode_t mask : {mode_t{0}, mode_t{077}}) {
    {
      testing_machine::ScopedUmask umask(mask);
      ASSERT_EQ(Run({"build", text.string(), menu.string()}), 0) << err.str();
    }
    EXPECT_EQ(testing_machine::FileMode(menu), 0644u) << mask;
  }
}

TEST_F(MenuCommandTest, UsageAndUnreadableFiles) {
  // Status 2 stands for a wrong call, status 1 for a file that cannot be read or decoded.
  EXPECT_EQ(Run({}), 2);
  EXPECT_EQ(Run({"dump"}), 2);
  EXPECT_NE(err.str().find("usage: daro menu dump"), std::string::npos);
  EXPECT_EQ(Run({"dump", (dir.path() / "NONE.MNU").string()}), 1);
  EXPECT_NE(err.str().find("cannot read " + (dir.path() / "NONE.MNU").string() +
                           ": No such file or directory"),
            std::string::npos)
      << err.str();
  EXPECT_EQ(Run({"dump", Write("BAD.MNU", "short").string()}), 1);
  EXPECT_NE(err.str().find("BAD.MNU: a menu file holds"), std::string::npos);
}

TEST_F(MenuCommandTest, HelpAtEachLevelAndFilesBehindDoubleDash) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string shown;  // what stdout (status 0) or stderr begins with
  } cases[] = {
      {{"--help"}, 0, "usage: daro menu dump FILE.MNU "},
      {{"dump", "--help"}, 0, "usage: daro menu dump FILE.MNU "},
      {{"build", "a", "-h"}, 0, "usage: daro menu build TEXT FILE.MNU "},
      {{"--x"}, 2, "daro menu: unknown option '--x'\nusage: daro menu dump"},
      {{"dump", "--x", "A.MNU"}, 2, "daro menu: dump: unknown option '--x'\nusage: daro menu dump"},
      {{"load"}, 2, "daro menu: unknown command 'load'\nusage: daro menu dump"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(Run(c.args), c.status);
    // Help belongs on stdout and complaints on stderr, so the status picks the stream to check.
    EXPECT_TRUE((c.status == 0 ? out : err).str().starts_with(c.shown)) << out.str() << err.str();
  }
  Run({"build", "--help"});
  EXPECT_EQ(out.str().find("dump"), std::string::npos) << "the usage of build alone";

  Write("-PAY.MNU", EncodeMenuFile(Sample()));
  // A name starts with a dash only when given relative to its directory, hence the change of
  // directory. That setting is shared by the whole process, so it is put back at once, and the
  // check between is an EXPECT because a failing ASSERT would return before the restore.
  fs::path before = fs::current_path();
  fs::current_path(dir.path());
  EXPECT_EQ(Run({"dump", "--", "-PAY.MNU"}), 0) << err.str();
  fs::current_path(before);
  EXPECT_NE(out.str().find("Directory of C:"), std::string::npos) << out.str();
}

TEST_F(MenuCommandTest, BuildOntoADirectoryIsRefusedInOneLineAndLeavesNothing) {
  fs::path text = Write("menu.txt", "1 0 \"\" \"Fine\" \"DIR\"\n");
  fs::create_directory(dir.path() / "DIR.MNU");
  EXPECT_EQ(Run({"build", text.string(), (dir.path() / "DIR.MNU").string()}), 1);
  // Comparing the whole error text proves that nothing else was printed.
  EXPECT_EQ(err.str(), "daro menu: cannot write " + (dir.path() / "DIR.MNU").string() +
                           ": it is a directory\n");
  EXPECT_FALSE(fs::exists(dir.path() / "DIR.MNU.new"));
}

}  // namespace
}  // namespace menus
