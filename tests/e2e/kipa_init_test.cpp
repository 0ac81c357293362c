// kipa init as an operator runs it in a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "e2e/pty_terminal.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

// The code is taken from the first run's screen and then looked for on the second run's, so the
// test needs no fixed code and works whatever kipa generates.
TEST(KipaInit, DefaultHomeShowsAGeneratedCodeOnceAndKeepsItPrivate) {
  TemporaryHome home;
  PtyTerminal terminal;
  terminal.Start({Binary("kipa"), "init", "--default", home.path()}, {});
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  std::smatch code;
  // The match keeps iterators into this string, so it must stay alive and unchanged until code[1]
  // is read after the second run.
  std::string screen = terminal.Screen();
  ASSERT_TRUE(
      std::regex_search(screen, code, std::regex("code of user 1 \\(level 0\\) is: ([A-Z0-9]{5})")))
      << screen;
  struct stat info {};
  ASSERT_EQ(::stat((home.path() + "/machine.toml").c_str(), &info), 0);
  // The mask drops the file type bits: a regular file's 0100600 becomes 0600, which leaves group
  // and others no access.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((home.path() + "/resident.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  PtyTerminal again;  // plain init shows no code
  again.Start({Binary("kipa"), "init"}, {"DARO_HOME=" + home.path()});
  ASSERT_EQ(again.WaitForExit(), 0) << again.Screen();
  EXPECT_EQ(again.Screen().find(code[1].str()), std::string::npos);
}

// Both runs get the same arguments, so the home left by the first is all that can make the second
// fail.
TEST(KipaInit, RefusesAHomeThatIsThere) {
  TemporaryHome home;
  PtyTerminal first, second;
  first.Start({Binary("kipa"), "init", "--default", home.path(), "--code", "ABCDE"}, {});
  ASSERT_EQ(first.WaitForExit(), 0);
  second.Start({Binary("kipa"), "init", "--default", home.path(), "--code", "ABCDE"}, {});
  EXPECT_EQ(second.WaitForExit(), 1);
  EXPECT_NE(second.Screen().find("kipa: "), std::string::npos) << second.Screen();
}

// kipa init says what `daro` would refuse or miss later.
TEST(KipaInit, SaysWhatASessionWouldRefuseOrMiss) {
  struct Case {
    // The pattern's leading newline ties the key to a line start, so COMSPEC does not match inside
    // ECOMSPEC. The match takes that newline away, so a replacement that keeps the line puts it
    // back. Each match is replaced, so (JSPEC|MSPEC) removes both lines.
    const char* change;  // a line of machine.toml taken out or put in place
    const char* replacement;
    int exitCode;
    const char* said;  // nothing said when empty
  } cases[] = {
      {"\nCOMSPEC = [^\n]*", "", 1, "lacks COMSPEC (or ECOMSPEC) in [environment]; DARO needs it"},
      {"\nCOMSPEC =", "\nECOMSPEC =", 0, ""},
      {"\n(JSPEC|MSPEC) = [^\n]*", "", 1, "lacks JSPEC (or EJSPEC), MSPEC (or EMSPEC)"},
      {"\nbasic = [^\n]*", "\nbasic = \"no-such-basic\"", 0,
       "warning: the BASIC interpreter 'no-such-basic' (basic in machine.toml) is not on the PATH"},
      {"\nbasic = [^\n]*", "\nbasic = \"sh\"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.change) + " -> " + c.replacement);
    // Each case edits a fresh home, so changes do not add up.
    TemporaryHome home;
    ASSERT_TRUE(MakeDefaultHome(home));
    std::string file = home.path() + "/machine.toml";
    std::string toml = testing_machine::FileContents(file);
    // The text must be read beforehand, because opening the stream empties the file. The unnamed
    // stream closes at the end of the statement, so kipa finds the whole text.
    std::ofstream(file) << std::regex_replace(toml, std::regex(c.change), c.replacement);
    // The BASIC warning alone is 89 characters, and 200 columns leave room for it on one row.
    PtyTerminal terminal(25, 200);
    terminal.Start({Binary("kipa"), "init"}, {"DARO_HOME=" + home.path()});
    EXPECT_EQ(terminal.WaitForExit(), c.exitCode) << terminal.Screen();
    std::string screen = terminal.Screen();
    if (*c.said != '\0') {
      EXPECT_NE(screen.find(c.said), std::string::npos) << screen;
    } else {
      EXPECT_EQ(screen.find("kipa:"), std::string::npos) << screen;
    }
  }
}

TEST(KipaInit, ADriveWhoseDirectoryIsMissingIsNamedWithItsKey) {
  TemporaryHome home;
  ASSERT_TRUE(MakeDefaultHome(home));
  // The machine file gives this path relative to the home, as drives/C, while the message is
  // expected to show it in full.
  std::string drive = home.path() + "/drives/C";
  std::filesystem::rename(drive, drive + "-moved");
  PtyTerminal terminal(25, 200);
  terminal.Start({Binary("kipa"), "init"}, {"DARO_HOME=" + home.path()});
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(
      terminal.Screen().find("the host directory " + drive +
                             " of drive C: (path of [drives.C] in machine.toml) does not exist"),
      std::string::npos)
      << terminal.Screen();
}

// A drive on / is a drive like any other, but the default machine's batch file cannot go there:
// the operator is told where it fails, and the home is left as it was.
TEST(KipaInit, ADriveOnTheRootWithoutTheBatchDirectoryIsNamedAndNothingIsWritten) {
  TemporaryHome home;
  ASSERT_TRUE(MakeDefaultHome(home));
  std::string toml = home.path() + "/machine.toml";
  std::string text = testing_machine::FileContents(toml);
  // With C: on /, the batch file would belong in /QUEUE, so the test needs a host without that
  // directory.
  std::ofstream(toml) << std::regex_replace(text, std::regex("path = \"drives/C\""),
                                            "path = \"/\"");
  std::string resident = home.path() + "/resident.bin";
  // Opening for both input and output keeps the other bytes. The change is made before the
  // snapshot, so a later write that resets this byte shows up in the comparison.
  std::fstream(resident, std::ios::in | std::ios::out | std::ios::binary).seekp(1).put('\1');
  std::string before = testing_machine::FileContents(resident);
  PtyTerminal terminal(25, 200);
  terminal.Start({Binary("kipa"), "init"}, {"DARO_HOME=" + home.path()});
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(terminal.Screen().find("kipa: cannot write C:\\QUEUE\\JOBQ.BAT: drive C: (the host "
                                   "directory /) has no directory \\QUEUE"),
            std::string::npos)
      << terminal.Screen();
  // Comparing to a bool keeps the binary contents out of the failure message.
  EXPECT_TRUE(testing_machine::FileContents(resident) == before) << "resident.bin was written";
}

}  // namespace
}  // namespace e2e
