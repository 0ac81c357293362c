// NO_COLOR in the environment of a session: every screen is drawn in the grey shades of a
// black-and-white display, as `colour = false` draws them.
#include <gtest/gtest.h>

#include <string>

#include "e2e/pty_terminal.hpp"

namespace e2e {
namespace {

bool IsGrey(int colour) {
  return colour == -1 || colour == 0 || colour == 7 || colour == 8 || colour == 15;
}

// How many cells of the screen carry a colour other than black, white and the greys, and where
// the first is; empty when none does.
std::string ColouredCells(const PtyTerminal& terminal) {
  int count = 0;
  std::string first;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ScreenCell cell = terminal.Cell(row, column);
      if (IsGrey(cell.foreground) && IsGrey(cell.background)) continue;
      if (count++ == 0) first = std::to_string(row) + "," + std::to_string(column);
    }
  }
  return count == 0 ? "" : std::to_string(count) + " cells, the first at " + first;
}

TEST(NoColourTest, ASessionWithNoColourShowsItsScreensInGreys) {
  TemporaryHome home;
  ASSERT_TRUE(MakeDefaultHome(home));
  PtyTerminal terminal;
  terminal.Start({"/usr/bin/faketime", "2026-12-22 10:00:00", Binary("daro")},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none", "NO_COLOR=1"});
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.AltScreen() && terminal.Row(9).find("DECEMBER 2026") != std::string::npos;
  })) << terminal.Screen();
  EXPECT_EQ(ColouredCells(terminal), "");
  // Today, the 22nd, still stands out from the 21st beside it.
  ScreenCell today = terminal.Cell(19, 29), yesterday = terminal.Cell(19, 18);
  EXPECT_TRUE(today.foreground != yesterday.foreground || today.bold != yesterday.bold ||
              today.background != yesterday.background);

  terminal.Send("abcde");  // the sign-on code (Caps Lock is on)
  ASSERT_TRUE(terminal.WaitForText("F10 Sign-Off")) << terminal.Screen();
  EXPECT_EQ(ColouredCells(terminal), "");
  terminal.Send("exit\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
}

}  // namespace
}  // namespace e2e
