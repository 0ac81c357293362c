// The message queue screen as an operator meets it: messages put in with telo, a session at a
// time set with faketime, F7 from the clock screen and from the main menu, F10 back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/pty_terminal.hpp"

namespace e2e {
namespace {

constexpr const char* kFaketime = "/usr/bin/faketime";
const char kF7[] = "\x1b[18~";
const char kF10[] = "\x1b[21~";
const char kPgUp[] = "\x1b[5~";
const char kPgDn[] = "\x1b[6~";

class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MakeDefaultHome(home)); }

  // telo add at `when`; the session's daily run later puts the day's messages into the block.
  ::testing::AssertionResult AddMessage(const std::string& when, const std::string& due,
                                        const std::string& recipient) {
    PtyTerminal telo;
    telo.Start({kFaketime, when, Binary("telo"), "add", due, recipient, "text", "of", recipient},
               {"DARO_HOME=" + home.path()});
    if (telo.WaitForExit() == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << telo.Screen();
  }

  void StartSession(const std::string& when) {
    terminal.Start({kFaketime, when, Binary("daro")},
                   {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none"});
  }
  bool RowHas(int row, const std::string& text) {
    return terminal.WaitFor([&] { return terminal.Row(row).find(text) != std::string::npos; });
  }
  bool ClockShown() {
    return terminal.WaitFor([&] {
      return terminal.AltScreen() && terminal.Row(25).find("F1 \u25C4") != std::string::npos;
    });
  }
  bool MainMenuShown() { return RowHas(25, "F10 Sign-Off"); }
  bool QueueShown() { return RowHas(25, "PgUp  PgDn  F10 End"); }
  // The recipient and the time a list row shows, e.g. "R07 09:06".
  std::string Listed(int row) {
    std::string text = terminal.Row(row);
    std::string recipient = text.substr(16, 10);
    recipient.erase(recipient.find_last_not_of(' ') + 1);
    return recipient + " " + text.substr(38, 5);
  }
  int ForegroundAt(int row) { return terminal.Cell(row, 17).foreground; }

  TemporaryHome home;
  PtyTerminal terminal;
};

// 19 messages: five due before the session, one at 10:01 that falls due while the list is on
// view, twelve later ones, and the nineteenth on a page of its own.
TEST_F(MessageQueueTest, ListsTheDaysMessagesInPagesAndHighlightsThoseDue) {
  const std::string before = "2026-12-22 10:00:00";
  std::vector<std::string> dueTimes;
  for (int m = 0; m < 5; ++m) dueTimes.push_back("09:0" + std::to_string(m));
  dueTimes.push_back("10:01");
  for (int m = 10; m < 22; ++m) dueTimes.push_back("11:" + std::to_string(m));
  dueTimes.push_back("12:00");
  for (std::size_t k = 0; k < dueTimes.size(); ++k) {
    std::string recipient = std::string(k < 9 ? "R0" : "R") + std::to_string(k + 1);
    ASSERT_TRUE(AddMessage(before, dueTimes[k], recipient));
  }

  StartSession("2026-12-22 10:00:35");
  ASSERT_TRUE(ClockShown()) << terminal.Screen();
  terminal.Send(kF7);
  ASSERT_TRUE(QueueShown()) << terminal.Screen();
  EXPECT_NE(terminal.Row(1).find("\u2551 MSGQ \u2551"), std::string::npos) << terminal.Row(1);
  EXPECT_NE(terminal.Row(3).find("RECIPIENT           TIME DUE           RECORD NO."),
            std::string::npos)
      << terminal.Screen();
  EXPECT_TRUE(RowHas(24, "MSGQ Status = Messages Due")) << terminal.Screen();
  EXPECT_EQ(Listed(5), "R01 09:00");
  EXPECT_EQ(terminal.Row(5).substr(56, 5), "    1");
  EXPECT_EQ(Listed(10), "R06 10:01");
  EXPECT_EQ(Listed(22), "R18 11:21");
  EXPECT_NE(terminal.Row(23).find("\u2563 10:0"), std::string::npos) << terminal.Row(23);
  int due = ForegroundAt(5);
  int notDue = ForegroundAt(11);
  EXPECT_NE(due, notDue);
  EXPECT_EQ(ForegroundAt(9), due);
  EXPECT_EQ(ForegroundAt(10), notDue);

  // 10:01 comes: the row turns to the highlight colour with no key pressed.
  EXPECT_TRUE(terminal.WaitFor([&] { return ForegroundAt(10) == due; }, 60s)) << terminal.Screen();
  EXPECT_TRUE(RowHas(23, " 10:01 ")) << terminal.Row(23);
  EXPECT_EQ(ForegroundAt(11), notDue);

  terminal.Send(kPgDn);
  ASSERT_TRUE(terminal.WaitFor([&] { return Listed(5) == "R19 12:00"; })) << terminal.Screen();
  EXPECT_EQ(terminal.Row(6), std::string(80, ' '));
  terminal.Send(kPgDn);  // the last page stays
  terminal.Send(kPgUp);
  ASSERT_TRUE(terminal.WaitFor([&] { return Listed(5) == "R01 09:00"; })) << terminal.Screen();

  // F10 goes back to the clock screen, where nobody is signed on.
  terminal.Send(kF10);
  ASSERT_TRUE(ClockShown()) << terminal.Screen();

  // From the main menu and back to it.
  terminal.Send("abcde");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  terminal.Send(kF7);
  ASSERT_TRUE(QueueShown()) << terminal.Screen();
  EXPECT_EQ(Listed(5), "R01 09:00");
  EXPECT_NE(terminal.Row(3).find("RECIPIENT"), std::string::npos) << terminal.Screen();
  terminal.Send(kF10);
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  terminal.Send("exit\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
}

}  // namespace
}  // namespace e2e
