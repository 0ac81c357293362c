#include "core/startup.hpp"

#include <gtest/gtest.h>

#include "core/previous_screen.hpp"
#include "hardware/resident_layout.hpp"
#include "support/test_shell.hpp"

namespace core {

using state::ScreenId;
using state::ShellState;
namespace {

namespace layout = pc::resident;

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto resident = t.test.resident();
    resident[layout::kForeColour] = 15;
    resident[layout::kBackColour] = 1;
    resident[layout::kBorderColour] = 1;
    resident[layout::kHighlightColour] = 14;
    // The options are one word stored low byte first: 0x34 and 0x12 are read as 0x1234.
    resident[layout::kInputOptionsLow] = 0x34;
    resident[layout::kInputOptionsHigh] = 0x12;
    resident[layout::kIdleMinutes] = 5;
    resident[layout::kColourSwitch] = 1;
  }
  // Nobody is signed on: start-up ends at the sign-off screen.
  void RunStartUp() { EXPECT_EQ(StartUp(t.shell, t.blocks), ScreenId::kSignOff); }
  // Puts the digits 1 to 9 in column 3 of rows 3 to 11, where the list shows the numbers of its
  // first nine entries.
  void DrawMenuNumbers(std::uint8_t attribute) {
    for (int i = 0; i <= 8; ++i) {
      t.test.Put(1, i + 3, 3, std::string(1, static_cast<char>('1' + i)), attribute);
    }
  }

  testing_machine::TestShell t;
};

TEST_F(StartUpTest, ReadsTheSettingsFromTheResidentArea) {
  t.test.Put(0, 1, 1, "C>daro");
  t.test.Put(0, 2, 1, "Loading DARO");
  RunStartUp();
  const ShellState& state = t.shell.state;
  EXPECT_EQ(state.foreColour, 15);
  EXPECT_EQ(state.backColour, 1);
  EXPECT_EQ(state.highlightColour, 14);
  EXPECT_EQ(state.inputOptions, 0x1234);
  EXPECT_EQ(state.idleMinutes, 5);
  // The idle time is kept in minutes and the limit in seconds: 5 * 60 = 300.
  EXPECT_EQ(state.field.idleLimit, 300);
  // The reverse of 15 on 1: the background takes the colour without its brightness bit, so 15
  // becomes 7.
  EXPECT_EQ(state.entryNumberAttribute, 0x71);
  EXPECT_EQ(state.frame.consoleRow, 2);
  EXPECT_EQ(state.defaultDrive, 3);
  EXPECT_EQ(state.defaultDriveText, "C:");
  EXPECT_EQ(t.test.video().VisiblePage(), 0);
  EXPECT_EQ(t.shell.texts.separatorLine, " " + std::string(78, '\xC4'));
}

TEST_F(StartUpTest, WritesTheModeControlRegisterFromTheColourSwitch) {
  RunStartUp();
  // This value and the 0x2D below differ only in bit 2, which selects black and white on the CGA.
  EXPECT_EQ(t.test.video().ModeControl(), 0x29);
  testing_machine::TestShell blackAndWhite;
  blackAndWhite.test.resident()[layout::kColourSwitch] = 0;
  EXPECT_EQ(StartUp(blackAndWhite.shell, blackAndWhite.blocks), ScreenId::kSignOff);
  EXPECT_EQ(blackAndWhite.test.video().ModeControl(), 0x2D);
  EXPECT_EQ(blackAndWhite.test.video().Mode(), pc::VideoMode::kText80BlackWhite);
}

TEST_F(StartUpTest, KeepsVideoMemoryWhenTheModeIsAlreadyInForce) {
  // Setting a video mode clears the text pages, so these digits survive only if StartUp leaves the
  // mode alone.
  DrawMenuNumbers(0xF1);
  RunStartUp();
  EXPECT_TRUE(IntactMenuTest(t.video, 0xF1));
}

TEST_F(StartUpTest, IntactMenuTestNeedsEveryDigitInTheEntryNumberAttribute) {
  DrawMenuNumbers(0x71);
  EXPECT_TRUE(IntactMenuTest(t.video, 0x71));
  EXPECT_FALSE(IntactMenuTest(t.video, 0x17));  // the colours changed since
  t.test.Put(1, 11, 3, "0", 0x71);              // entry 9 is not there
  EXPECT_FALSE(IntactMenuTest(t.video, 0x71));
  DrawMenuNumbers(0x71);
  t.test.video().SetMode(pc::VideoMode::kText80Colour);  // a job changed the mode
  EXPECT_FALSE(IntactMenuTest(t.video, 0x71));
}

TEST_F(StartUpTest, NobodySignedOnGoesToTheSignOffScreen) {
  t.AttachArea();
  t.shell.state.signedOnUser = 0;
  EXPECT_EQ(ChooseFirstScreen(t.shell), ScreenId::kSignOff);
  EXPECT_TRUE(t.trap.reports.empty());
}

TEST_F(StartUpTest, ASignedOnUserGoesToTheMainMenuWithTheirLevel) {
  t.AttachArea();
  t.test.resident()[layout::UserLevelOffset(3)] = 4;
  t.shell.state.signedOnUser = 3;
  EXPECT_EQ(ChooseFirstScreen(t.shell), ScreenId::kShowMenu);
  EXPECT_EQ(t.shell.state.userLevel, 4);
}

TEST_F(StartUpTest, AUserNumberBeyondTheTableIsReportedByTheTrap) {
  t.AttachArea();
  t.shell.state.signedOnUser = 30;
  // With Ignore as the answer the run goes on past the failed lookup and still reaches the main
  // menu.
  t.trap.answers = {state::Recovery::kIgnore};
  EXPECT_EQ(ChooseFirstScreen(t.shell), ScreenId::kShowMenu);
  ASSERT_EQ(t.trap.reports.size(), 1u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 5);
  EXPECT_EQ(t.trap.reports[0].statementNumber, 130);
}

}  // namespace
}  // namespace core

namespace core {
namespace {

TEST(StartUpWithoutCommandProcessor, ReportsTheMissingVariableAndOffersOnlyAbort) {
  testing_machine::TestShell t;
  // COMSPECX begins with the name that is looked for, so comparing only the beginning would
  // wrongly find it; the equals sign must follow the name.
  t.test.machine().environment = {"COMSPECX=1", "PATH=C:\\"};
  t.trap.answers = {state::Recovery::kAbort};
  EXPECT_THROW(StartUp(t.shell, t.blocks), state::AbortRun);
  ASSERT_EQ(t.trap.reports.size(), 1u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 200);
  EXPECT_EQ(t.trap.reports[0].statementNumber, 24010);
}

}  // namespace
}  // namespace core
