/*
 * Shows numbered system messages over a finished screen and checks the text, the attribute, the
 * tones, the length of the wait and the return of the screen's own lines. SetUp draws a prompt and
 * a message on page 1; a test then queues a callback that reads rows 24 and 25 during the wait,
 * calls Show and compares. The wait ends by a key from the script or by a limit on the test clock,
 * so no real time passes. On the DOS screen a message is written as a console line and nothing is
 * waited for.
 */
#include "ui/system_messages.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_shell.hpp"
#include "ui/field_editor.hpp"
#include "ui/screen_frame.hpp"

namespace ui {
namespace {

using namespace std::chrono_literals;

// A screen on page 1 with its own prompt and message lines.
class SystemMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.ShowPage(1);
    t.shell.state.frame.promptText = "Enter a command";
    t.shell.state.frame.messageText = "MAIN MENU";
    ShowPromptLine(t.shell);
  }
  // The result is the key code that ended the wait, or empty when the message did not wait.
  std::optional<int> Show(int number) { return ShowSysMessage(t.shell, number); }
  // What rows 24 and 25 showed while the message waited.
  void ReadWhileWaiting() {
    // Has to be queued before Show and ahead of any key, as it runs when the message first asks
    // for one. By the time Show returns, the old lines are back and the message can no longer be
    // read.
    t.test.keyboard().Then([this] {
      shownMessage = t.MessageLine();
      shownPrompt = t.PromptLine();
      shownAttribute = t.test.CellAt(1, 25, 40).attribute;
    });
  }
  // The tones sounded, as (frequency rounded to Hz, length in milliseconds).
  std::vector<std::pair<int, long>> Tones() {
    // The speaker keeps every tone of the test, so after a second message the list still begins
    // with those of the first.
    std::vector<std::pair<int, long>> tones;
    for (const auto& tone : t.test.speaker().tones()) {
      tones.emplace_back(
          static_cast<int>(std::lround(tone.frequencyHz)),
          std::chrono::duration_cast<std::chrono::milliseconds>(tone.length).count());
    }
    return tones;
  }
  double SecondsElapsed() {
    return std::chrono::duration<double>(t.test.clock().Monotonic()).count();
  }

  testing_machine::TestShell t;
  std::string shownMessage, shownPrompt;
  std::uint8_t shownAttribute = 0;
};

TEST_F(SystemMessagesTest, AnErrorBlinksForSixSecondsThenTheLinesComeBack) {
  ReadWhileWaiting();
  // The script holds no key, so the 6 seconds run out on the test clock and give 1. The next test
  // gives 0, for Return.
  EXPECT_EQ(Show(52), 1);  // the notice limit ended the wait
  EXPECT_EQ(shownMessage, "SYS052 - INVALID DIRECTORY PATH");
  EXPECT_EQ(shownAttribute, 0x80 | 0x71);
  EXPECT_EQ(shownPrompt, "Enter a command");
  EXPECT_NEAR(SecondsElapsed(), 6, 0.01);
  EXPECT_EQ(t.MessageLine(), "MAIN MENU");
  EXPECT_EQ(t.test.CellAt(1, 25, 40).attribute, 0x71);
  EXPECT_EQ(t.shell.state.field.colour, 7);  // the settings are back at their defaults
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, long>>{{65, 500}}));  // the low quarter note
}

TEST_F(SystemMessagesTest, AKeyEndsTheWaitAtOnce) {
  t.test.keyboard().Type("\r");
  EXPECT_EQ(Show(52), 0);
  EXPECT_LT(SecondsElapsed(), 0.01);
}

TEST_F(SystemMessagesTest, QueueNoticesCutTheFileSpecificationAndWaitThreeSeconds) {
  // The specification is cut to fit the line: 58 characters and the 15 of the notice, or 42 and
  // the 31 of the longer one, both make 73. None of the B's is left in either.
  t.shell.workingEntry.fileSpec = std::string(60, 'A') + std::string(10, 'B');
  ReadWhileWaiting();
  Show(70);
  EXPECT_EQ(shownMessage, std::string(58, 'A') + " Placed in JOBQ");
  EXPECT_EQ(shownAttribute, 0x71);
  EXPECT_NEAR(SecondsElapsed(), 3, 0.01);
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, long>>{{131, 125}}));
  ReadWhileWaiting();
  Show(71);
  EXPECT_EQ(shownMessage, std::string(42, 'A') + " Placed in JOBQ * JOBQ Now Full");
  // The second tone is a fifth above the first.
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, long>>{{131, 125}, {131, 125}, {196, 125}}));
}

TEST_F(SystemMessagesTest, APromptWaitsForAKeyWithoutLimit) {
  t.shell.workingEntry.volumeId = "BACKUP";
  state::SpecParts file;
  file.driveText = "B:";
  ReadWhileWaiting();
  // Five hours without a key end neither the wait nor the message, which shows that this prompt
  // has no notice limit of its own.
  t.test.keyboard().Pause(std::chrono::hours(5));
  t.test.keyboard().Type("\r");
  EXPECT_EQ(ShowSysMessage(t.shell, 80, file), 0);
  EXPECT_EQ(shownMessage, "Insert BACKUP in Drive B:");
  // The four bytes are code page 437 glyphs that together draw the arrow of the Enter key.
  EXPECT_EQ(shownPrompt, "Press \x11\xC4\xC4\xD9 to Continue...");
  EXPECT_GE(SecondsElapsed(), 5 * 3600);
  EXPECT_EQ(Tones(), (std::vector<std::pair<int, long>>{{262, 500}}));
  EXPECT_EQ(t.PromptLine(), "Enter a command");
  EXPECT_EQ(t.MessageLine(), "MAIN MENU");
}

TEST_F(SystemMessagesTest, ThePromptsWaitEndsAtTheIdleLimit) {
  t.shell.state.idleMinutes = 2;
  // The idle minutes take effect only through this reset, which turns them into a limit of 120
  // seconds. The prompt has no limit of its own, but this one still applies and leaves by
  // exception.
  ResetFieldSettings(t.shell.state);
  EXPECT_THROW(Show(80), IdleLimitReached);
  EXPECT_NEAR(SecondsElapsed(), 120, 0.01);
}

TEST_F(SystemMessagesTest, TextsWithPartsOfTheFileBeingLocated) {
  state::SpecParts file;
  // 50 characters with the backslash, of which the message shows the first 38, so that the words
  // after the path still fit on the line.
  file.directory = "\\" + std::string(49, 'D');
  ReadWhileWaiting();
  ShowSysMessage(t.shell, 58, file);
  EXPECT_EQ(shownMessage, "SYS058 - DIRECTORY PATH '\\" + std::string(37, 'D') + "' NOT FOUND");
  // The directory is still set, but message 59 is made from the name and the extension alone.
  file.name = "PAY";
  file.extension = ".MNU";
  ReadWhileWaiting();
  ShowSysMessage(t.shell, 59, file);
  EXPECT_EQ(shownMessage, "SYS059 - FILE 'PAY.MNU' NOT FOUND");
}

TEST_F(SystemMessagesTest, ANumberWithoutTextKeepsTheMessageText) {
  t.shell.state.frame.messageText = "OWN TEXT";
  ReadWhileWaiting();
  // Even a number without a text waits, under the same prompt to press Enter, so the script must
  // supply a key.
  t.test.keyboard().Type("\r");
  Show(99);
  EXPECT_EQ(shownMessage, "OWN TEXT");
  EXPECT_EQ(shownPrompt, "Press \x11\xC4\xC4\xD9 to Continue...");
}

TEST_F(SystemMessagesTest, OnTheDosScreenAMessageIsAConsoleLineWithoutWaiting) {
  t.shell.state.activePage = 0;
  t.shell.state.visiblePage = 0;
  // Makes page 0 both active and visible, which is what turns the message into a console line.
  // From console row 3 it lands on row 5, after a blank row.
  ApplyPages(t.shell);
  t.shell.state.frame.consoleRow = 3;
  EXPECT_EQ(Show(59), std::nullopt);  // a wait would find no key in the script and fail
  EXPECT_EQ(t.test.Row(0, 5).substr(0, 13), "SYS059 - FILE");
  // Writing a console line empties the message text, so the screen's own text must have been put
  // back.
  EXPECT_EQ(t.shell.state.frame.messageText, "MAIN MENU");
  EXPECT_EQ(SecondsElapsed(), 0);
}

TEST_F(SystemMessagesTest, MessagesAreWrittenOnThePageInView) {
  // The message has to go to page 1, which is in view, and not to the active page 3. Row 25 of
  // page 3 stays blank, and page 3 is active again afterwards, so the drawing can go on there.
  t.shell.state.activePage = 3;  // drawing the next screen while page 1 is shown
  ApplyPages(t.shell);
  ReadWhileWaiting();
  Show(11);
  EXPECT_EQ(shownMessage, "SYS011 - ACCESS DENIED TO THIS FUNCTION");
  EXPECT_EQ(t.test.Row(3, 25), std::string(80, ' '));
  EXPECT_EQ(t.shell.state.activePage, 3);
}

}  // namespace
}  // namespace ui
