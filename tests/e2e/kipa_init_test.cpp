// kipa init as an operator runs it in a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "e2e/pty_terminal.hpp"

namespace e2e {
namespace {

TEST(KipaInit, DefaultHomeShowsAGeneratedCodeOnceAndKeepsItPrivate) {
  TemporaryHome home;
  PtyTerminal terminal;
  terminal.Start({Binary("kipa"), "init", "--default", home.path()}, {});
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  std::smatch code;
  std::string screen = terminal.Screen();
  ASSERT_TRUE(
      std::regex_search(screen, code, std::regex("code of user 1 \\(level 0\\) is: ([A-Z0-9]{5})")))
      << screen;
  struct stat info {};
  ASSERT_EQ(::stat((home.path() + "/machine.toml").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((home.path() + "/resident.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  PtyTerminal again;  // plain init shows no code
  again.Start({Binary("kipa"), "init"}, {"DARO_HOME=" + home.path()});
  ASSERT_EQ(again.WaitForExit(), 0) << again.Screen();
  EXPECT_EQ(again.Screen().find(code[1].str()), std::string::npos);
}

TEST(KipaInit, RefusesAHomeThatIsThere) {
  TemporaryHome home;
  PtyTerminal first, second;
  first.Start({Binary("kipa"), "init", "--default", home.path(), "--code", "ABCDE"}, {});
  ASSERT_EQ(first.WaitForExit(), 0);
  second.Start({Binary("kipa"), "init", "--default", home.path(), "--code", "ABCDE"}, {});
  EXPECT_EQ(second.WaitForExit(), 1);
  EXPECT_NE(second.Screen().find("kipa: "), std::string::npos) << second.Screen();
}

}  // namespace
}  // namespace e2e
