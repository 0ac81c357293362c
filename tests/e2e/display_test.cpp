// Video pages on a real terminal: `kipa show PAGE` draws a page of video memory through the
// terminal display.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>

#include "e2e/pty_terminal.hpp"
#include "hardware/video_memory.hpp"
#include "home/state_file.hpp"

namespace e2e {
namespace {

// The tests write video memory through the home's state file and let a separate kipa process draw
// it, so the file is all that the two share.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MakeDefaultHome(home)); }
  // Writes text into a page of the machine's video memory.
  void Put(int page, int row, int column, const std::string& text, std::uint8_t attribute,
           std::optional<pc::VideoMode> mode = std::nullopt) {
    pc::StateFile file =
        pc::StateFile::Open(home.path() + "/video.bin", pc::VideoMemory::kFileSize);
    pc::VideoMemory video(file.bytes());
    if (mode) video.SetMode(*mode);
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Callers count rows and columns from 1, as the terminal helper does, while video memory
      // counts from 0.
      video.Write(page, row - 1, column - 1 + static_cast<int>(i),
                  {static_cast<std::uint8_t>(text[i]), attribute});
    }
  }
  void Show(PtyTerminal& terminal, int page) {
    terminal.Start({Binary("kipa"), "show", std::to_string(page)}, {"DARO_HOME=" + home.path()});
  }
  TemporaryHome home;
};

TEST_F(DisplayTest, APageIsShownOnTheAlternateScreenInItsColours) {
  // The bytes are code page 437 characters. Attribute 0x17 is colour 7 on colour 1, 0x1E is yellow
  // (14) on the same blue, and the top bit of 0x9F asks for blinking.
  Put(1, 1, 1, "\xB1\xBA\xCD\xC4\xDB\x01", 0x17);
  Put(1, 2, 10, "YELLOW", 0x1E);
  Put(1, 3, 20, "BLINK", 0x9F);
  PtyTerminal terminal;
  Show(terminal, 1);
  ASSERT_TRUE(terminal.WaitForText("YELLOW")) << terminal.Screen();
  EXPECT_TRUE(terminal.AltScreen());
  // Each of these four characters takes three bytes in UTF-8, hence 12. The full block in column 5
  // is checked by its look instead.
  EXPECT_EQ(terminal.Row(1).substr(0, 12), "▒║═─");
  EXPECT_TRUE(ShowsFullBlock(terminal.Cell(1, 5), 7));
  EXPECT_EQ(terminal.Cell(1, 6).text, "☺");
  ScreenCell grey = terminal.Cell(1, 1);
  EXPECT_EQ(grey.foreground, 7);
  EXPECT_EQ(grey.background, 4);  // the PC's blue is the terminal's colour 4
  ScreenCell yellow = terminal.Cell(2, 10);
  // A terminal can show bright yellow as colour 11 or as bold colour 3, and either will do.
  EXPECT_TRUE(yellow.foreground == 11 || (yellow.foreground == 3 && yellow.bold))
      << yellow.foreground;
  EXPECT_TRUE(terminal.Cell(3, 20).blink);
  // kipa is still running here, so it has to notice the change by itself, without a key.
  Put(1, 4, 1, "CHANGED", 0x17);  // another program writes the page
  EXPECT_TRUE(terminal.WaitForText("CHANGED")) << terminal.Screen();
  terminal.Send("q");
  ASSERT_EQ(terminal.WaitForExit(), 0);
  EXPECT_FALSE(terminal.AltScreen());
}

// Some terminals that answer to a type with REP (xterm-256color here) repeat nothing, or no
// glyph beyond ASCII: in UTF-8 no run is repeated, of frame lines or of ASCII.
TEST_F(DisplayTest, NoRunIsRepeatedInUtf8) {
  Put(1, 1, 1, std::string(80, '\xCD'), 0x17);
  Put(1, 2, 1, std::string(40, '.') + std::string(40, '\xB0'), 0x17);
  Put(1, 3, 1, "END", 0x17);
  PtyTerminal terminal;
  Show(terminal, 1);
  ASSERT_TRUE(terminal.WaitForText("END")) << terminal.Screen();
  EXPECT_EQ(terminal.Row(2).substr(0, 43), std::string(40, '.') + "░");
  EXPECT_FALSE(std::regex_search(terminal.Received(), std::regex("\x1b\\[[0-9]*b")));
  terminal.Send("q");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST_F(DisplayTest, ASmallTerminalGetsANoticeUntilItIsResized) {
  Put(2, 1, 1, "PAGE TWO", 0x07);
  PtyTerminal terminal(20, 70);
  Show(terminal, 2);
  ASSERT_TRUE(terminal.WaitForText("80")) << terminal.Screen();
  // At 20 by 70 the page does not fit, so none of it may appear beside the notice.
  EXPECT_EQ(terminal.Screen().find("PAGE TWO"), std::string::npos);
  terminal.Resize(25, 80);
  ::kill(terminal.pid(), SIGWINCH);
  ASSERT_TRUE(terminal.WaitForText("PAGE TWO")) << terminal.Screen();
  terminal.Send("q");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST_F(DisplayTest, BlackAndWhiteModeShowsNoColours) {
  Put(3, 5, 5, "GREY", 0x1E, pc::VideoMode::kText80BlackWhite);
  PtyTerminal terminal;
  Show(terminal, 3);
  ASSERT_TRUE(terminal.WaitForText("GREY")) << terminal.Screen();
  // Yellow on blue on a monochrome display: bright text, in the terminal's own colours.
  ScreenCell cell = terminal.Cell(5, 5);
  EXPECT_EQ(cell.foreground, -1);
  EXPECT_EQ(cell.background, -1);
  EXPECT_TRUE(cell.bold);
  EXPECT_FALSE(cell.reverse);
}

}  // namespace
}  // namespace e2e
