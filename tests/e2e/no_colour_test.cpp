// A session with colours refused, by NO_COLOR in its environment or by `colour = false` in the
// machine file: every screen is drawn in the attributes of a monochrome display (normal,
// bright, reverse, underline, blink), and no colour is ever set on the terminal.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "e2e/pty_terminal.hpp"

namespace e2e {
namespace {

// The first SGR sequence in `bytes` that sets a colour (30..38, 40..48, 90..97, 100..107, 38 and
// 48 with what follows them); empty when none does.
std::string ColourSgr(const std::string& bytes) {
  static const std::regex kSgr("\x1b\\[([0-9;:]*)m");
  for (std::sregex_iterator it(bytes.begin(), bytes.end(), kSgr), end; it != end; ++it) {
    std::stringstream parameters((*it)[1].str());
    std::string parameter;
    while (std::getline(parameters, parameter, ';')) {
      int number = parameter.empty() ? 0 : std::stoi(parameter);  // "38:5:1" is 38
      if ((number >= 30 && number <= 38) || (number >= 40 && number <= 48) ||
          (number >= 90 && number <= 97) || (number >= 100 && number <= 107)) {
        return "ESC" + it->str().substr(1);
      }
    }
  }
  return {};
}

TEST(NoColourTest, ColourSgrIsFound) {
  EXPECT_EQ(ColourSgr("\x1b[0;1;7m\x1b[22m\x1b[m\x1b[39;49m"), "");
  for (const char* sgr : {"\x1b[31m", "\x1b[0;1;44m", "\x1b[38;5;8m", "\x1b[48:2::1:2:3m",
                          "\x1b[97m", "\x1b[7;100m"}) {
    EXPECT_NE(ColourSgr(std::string("x") + sgr + "y"), "") << sgr + 1;
  }
}

void SetColourFalse(const std::string& home) {
  std::string path = home + "/machine.toml";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string toml = text.str();
  auto at = toml.find("colour = true");
  ASSERT_NE(at, std::string::npos) << toml;
  toml.replace(at, std::string("colour = true").size(), "colour = false");
  std::ofstream(path) << toml;
}

TEST(NoColourTest, ASessionWithColoursRefusedSetsNoColour) {
  for (bool byEnvironment : {true, false}) {
    SCOPED_TRACE(byEnvironment ? "NO_COLOR=1" : "colour = false");
    TemporaryHome home;
    ASSERT_TRUE(MakeDefaultHome(home));
    if (!byEnvironment) SetColourFalse(home.path());
    std::vector<std::string> environment{"DARO_HOME=" + home.path(), "DARO_SESSION",
                                         "DARO_SOUND=none"};
    if (byEnvironment) environment.push_back("NO_COLOR=1");
    PtyTerminal terminal;
    terminal.Start({"/usr/bin/faketime", "2026-12-22 10:00:00", Binary("daro")}, environment);
    ASSERT_TRUE(terminal.WaitFor([&] {
      return terminal.AltScreen() && terminal.Row(9).find("DECEMBER 2026") != std::string::npos;
    })) << terminal.Screen();
    // Today, the 22nd, still stands out from the 21st beside it.
    ScreenCell today = terminal.Cell(19, 29), yesterday = terminal.Cell(19, 18);
    EXPECT_TRUE(today.bold != yesterday.bold || today.reverse != yesterday.reverse ||
                today.blink != yesterday.blink);

    terminal.Send("abcde");  // the sign-on code (Caps Lock is on)
    ASSERT_TRUE(terminal.WaitForText("F10 Sign-Off")) << terminal.Screen();
    terminal.Send("exit\r");
    EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
    EXPECT_EQ(ColourSgr(terminal.Received()), "");
  }
}

}  // namespace
}  // namespace e2e
