/*
 * Draws the header, the rules and the prompt and message lines of a screen and compares the rows
 * and attributes left in video memory. The texts and rows to use are put into the shell's frame
 * state, and the drawing functions take them from there and reset some of them afterwards. The
 * tests draw on page 1 while page 0 is in view, so a function that wrote to the page in view would
 * be noticed. With page 0 active the same functions write console lines instead, one below the
 * other, which two tests cover. The last two check how ApplyPages sets the mode and the pages.
 */
#include "ui/screen_frame.hpp"

#include <gtest/gtest.h>

#include "support/test_shell.hpp"

namespace ui {
namespace {

// Code page 437 glyphs, as video memory holds them: a medium shade and a double vertical line.
const std::string kShade = "\xB1";
const std::string kBar = "\xBA";

std::string Repeat(const std::string& text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

class ScreenFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell().state.activePage = 1;
    shell().state.visiblePage = 0;
    // Foreground 7, background 1 and edit colour 14 give the attributes expected below: 0x17
    // normal, 0x71 in reverse and 0x1E for the edit colour. The shared field settings take these
    // colours over only through the reset that follows.
    t.SetColours(7, 1, 14);
    ResetFieldSettings(shell().state);
  }
  state::Shell& shell() { return t.shell; }
  std::string Row(int row) { return t.test.Row(1, row); }
  std::uint8_t AttributeAt(int row, int column) { return t.test.CellAt(1, row, column).attribute; }

  testing_machine::TestShell t;
};

TEST_F(ScreenFrameTest, EmptyHeaderTitleIsCentredAtColumnForty) {
  t.test.Put(1, 1, 80, "X");
  DrawHeader(shell());
  // The bars stand in columns 39 and 42 with only the title's two margins between them. Shading
  // fills columns 2 to 38 and 43 to 79; column 1 is blanked, and column 80 keeps its X.
  EXPECT_EQ(Row(1), " " + Repeat(kShade, 37) + kBar + "  " + kBar + Repeat(kShade, 37) + "X");
}

TEST_F(ScreenFrameTest, HeaderTitleOfTwentyCharactersStartsInColumnThirtyOne) {
  shell().state.frame.headerTitle = "ABCDEFGHIJKLMNOPQRST";
  DrawHeader(shell());
  std::string row = Row(1);
  // String indexes are one less than columns. The title starts in column 41 less half its length,
  // here 31, with a blank and then a bar on either side, in columns 29 and 52.
  EXPECT_EQ(row.substr(30, 20), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(row.substr(28, 1), kBar);
  EXPECT_EQ(row.substr(51, 1), kBar);
  EXPECT_EQ(row.substr(52, 27), Repeat(kShade, 27));
  EXPECT_EQ(AttributeAt(1, 31), 0x71);  // the title in reverse
  EXPECT_EQ(AttributeAt(1, 29), 0x17);
}

TEST_F(ScreenFrameTest, MessageLineIsReverseBetweenNormalBars) {
  shell().state.frame.messageText = "TWENTY CHARACTERS!!!";
  ShowMessageLine(shell());
  std::string row = Row(25);
  EXPECT_EQ(row.substr(1, 1), kBar);
  EXPECT_EQ(row.substr(78, 1), kBar);
  // The same 20 characters start in column 30 here, one further left than in the header. The
  // reverse runs on over the blanks up to the bars.
  EXPECT_EQ(row.substr(29, 20), "TWENTY CHARACTERS!!!");
  EXPECT_EQ(AttributeAt(25, 30), 0x71);
  EXPECT_EQ(AttributeAt(25, 3), 0x71);
  EXPECT_EQ(AttributeAt(25, 2), 0x17);
  EXPECT_EQ(AttributeAt(25, 79), 0x17);
}

TEST_F(ScreenFrameTest, MessageLineInTheErrorColourBlinks) {
  shell().state.frame.messageText = "SYS010";
  // A colour of the background plus 16 marks an error. The line keeps its reverse attribute 0x71
  // and gains the blink bit 0x80, which makes 0xF1.
  shell().state.field.colour = shell().state.field.background + 16;
  ShowMessageLine(shell());
  EXPECT_EQ(AttributeAt(25, 40), 0x80 | 0x71);
  EXPECT_EQ(shell().state.field.colour, 7);  // the chain ends in the defaults
}

TEST_F(ScreenFrameTest, PromptLineInTheEditColourLeavesColumnsOneAndEighty) {
  t.test.Put(1, 24, 1, "Q");
  t.test.Put(1, 24, 80, "Z");
  shell().state.frame.promptText = "Enter a command";
  ShowPromptLine(shell());
  // The 15 letters and 63 blanks fill columns 2 to 79, so the characters in the two outer columns
  // must survive.
  EXPECT_EQ(Row(24), "QEnter a command" + std::string(63, ' ') + "Z");
  EXPECT_EQ(AttributeAt(24, 2), 0x1E);
  EXPECT_EQ(AttributeAt(24, 79), 0x1E);
}

TEST_F(ScreenFrameTest, FrameWithCallersClearRowsBlanksOnlyThoseRows) {
  for (int row = 3; row <= 22; ++row) t.test.Put(1, row, 1, "OLD");
  shell().state.frame.firstClearRow = 5;
  shell().state.frame.lastClearRow = 22;
  DrawScreenFrame(shell());
  EXPECT_EQ(Row(3).substr(0, 3), "OLD");
  EXPECT_EQ(Row(4).substr(0, 3), "OLD");
  EXPECT_EQ(Row(5), std::string(80, ' '));
  // The lower rule is drawn although row 23 lies outside the rows to clear.
  EXPECT_EQ(Row(23), "\xD5" + Repeat("\xCD", 78) + "\xB8");
  // The caller's rows hold for one frame only. The next one clears rows 1 to 25 unless they are
  // set again.
  EXPECT_EQ(shell().state.frame.firstClearRow, 1);
  EXPECT_EQ(shell().state.frame.lastClearRow, 25);
}

TEST_F(ScreenFrameTest, FrameDrawsBothRules) {
  DrawScreenFrame(shell());
  EXPECT_EQ(Row(2), "\xD4" + Repeat("\xCD", 78) + "\xBE");
  EXPECT_EQ(AttributeAt(2, 1), 0x17);
}

TEST_F(ScreenFrameTest, OnPageZeroPromptAndMessageBecomeConsoleLines) {
  shell().state.activePage = 0;
  shell().state.frame.consoleRow = 3;
  shell().state.frame.messageText = "A MESSAGE";
  shell().state.frame.promptText = "A PROMPT";
  // One call writes both texts, the message first. From console row 3 it leaves row 4 blank, puts
  // the message on 5 and the prompt on 6, and empties both texts so that they are not written
  // twice.
  ShowPromptLine(shell());
  EXPECT_EQ(t.test.Row(0, 4), std::string(80, ' '));
  EXPECT_EQ(t.test.Row(0, 5).substr(0, 9), "A MESSAGE");
  EXPECT_EQ(t.test.Row(0, 6).substr(0, 8), "A PROMPT");
  EXPECT_EQ(t.test.CellAt(0, 5, 1).attribute, 0x07);
  EXPECT_EQ(t.test.Row(0, 24), std::string(80, ' '));
  EXPECT_EQ(t.test.Row(0, 25), std::string(80, ' '));
  EXPECT_EQ(shell().state.frame.consoleRow, 6);
  EXPECT_TRUE(shell().state.frame.messageText.empty());
  EXPECT_TRUE(shell().state.frame.promptText.empty());
}

TEST_F(ScreenFrameTest, ConsoleLinesAtTheBottomScrollRowsOneToTwentyFour) {
  shell().state.activePage = 0;
  t.test.Put(0, 1, 1, "TOP");
  t.test.Put(0, 24, 1, "LAST");
  t.test.Put(0, 25, 1, "KEYS");
  // The blank row and the message need two rows below 24, so rows 1 to 24 move up by two and
  // "LAST" goes from row 24 to 22. Row 25 takes no part in the scrolling.
  shell().state.frame.consoleRow = 24;
  shell().state.frame.messageText = "MSG";
  ShowMessageLine(shell());
  EXPECT_EQ(t.test.Row(0, 22).substr(0, 4), "LAST");
  EXPECT_EQ(t.test.Row(0, 24).substr(0, 3), "MSG");
  EXPECT_EQ(t.test.Row(0, 25).substr(0, 4), "KEYS");
  EXPECT_NE(t.test.Row(0, 1).substr(0, 3), "TOP");
  EXPECT_EQ(shell().state.frame.consoleRow, 25);
}

TEST_F(ScreenFrameTest, ApplyPagesSetsTheModeOnlyWhenItDiffers) {
  t.test.Put(1, 3, 3, "1");
  ApplyPages(shell());
  EXPECT_EQ(t.test.Row(1, 3).substr(2, 1), "1");  // colour mode was in force: kept
  // Without the colour burst the black and white mode is wanted, which differs from the one in
  // force. Setting a mode clears the pages, so the character goes, and the active and visible
  // pages have to be in place again afterwards.
  shell().state.colourBurst = 0;
  ApplyPages(shell());
  EXPECT_EQ(t.test.video().Mode(), pc::VideoMode::kText80BlackWhite);
  EXPECT_EQ(t.test.Row(1, 3).substr(2, 1), " ");
  EXPECT_EQ(t.test.video().ActivePage(), 1);
  EXPECT_EQ(t.test.video().VisiblePage(), 0);
}

TEST_F(ScreenFrameTest, ApplyPagesRefusesPagesOutsideZeroToThree) {
  shell().state.visiblePage = 4;
  try {
    ApplyPages(shell());
    // Reached only if nothing was thrown; without it the test would pass in that case.
    FAIL();
  } catch (const dos::RunError& error) {
    EXPECT_EQ(error.errorNumber(), 5);
  }
}

}  // namespace
}  // namespace ui
