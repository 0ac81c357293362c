// The main menu on a real terminal: daro started on a machine home with a user signed on.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <vector>

#include "e2e/pty_terminal.hpp"
#include "hardware/resident_layout.hpp"
#include "home/state_file.hpp"

namespace e2e {
namespace {

namespace layout = pc::resident;

const char kF9[] = "\x1b[20~";
const char kF10[] = "\x1b[21~";
const char kF18[] = "\x1b[19;2~";  // Shift+F8
const char kAccessDenied[] = "SYS011 - ACCESS DENIED TO THIS FUNCTION";

struct Entry {
  int n;
  std::string title, spec;
  int level;
};

// 41 records of 173 bytes: title, volume and file specification, each NUL-ended and filled
// with blanks, then the level as one byte.
std::string MenuFile(const std::vector<Entry>& entries) {
  auto field = [](const std::string& text, std::size_t width) {
    return text + '\0' + std::string(width - text.size() - 1, ' ');
  };
  std::string file;
  for (int n = 1; n <= 41; ++n) {
    Entry entry{n, "", "", 0};
    for (const Entry& e : entries) {
      if (e.n == n) entry = e;
    }
    file += field(entry.title, 31) + field("", 12) + field(entry.spec, 129) +
            static_cast<char>(entry.level);
  }
  return file;
}

// daro on a default machine home, user 1 signed on with level 3: the default menus' entries
// are all of level 9, typed commands need level 0.
class MainMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeDefaultHome(home));
    pc::StateFile resident = pc::StateFile::Open(home.path() + "/resident.bin", layout::kFileSize);
    resident.bytes()[layout::kSignedOnUser] = 1;
    // The message queue is up to date today, so signing off shows the clock screen.
    std::time_t now = std::time(nullptr);
    resident.bytes()[layout::kMessageQueueDay] =
        static_cast<std::uint8_t>(std::localtime(&now)->tm_mday);
    resident.bytes()[layout::UserLevelOffset(1)] = 3;
  }
  void StartDaro() {
    terminal.Start({Binary("daro")},
                   {"DARO_HOME=" + home.path(), "DARO_SESSION=1", "ECOMSPEC",
                    "COMSPEC=C:\\COMMAND.COM", "JSPEC=C:\\QUEUE\\", "DSPEC=C:\\DARO\\"});
    ASSERT_TRUE(terminal.WaitForText("F10 Sign-Off")) << terminal.Screen();
  }
  bool MessageLineHas(const std::string& text) {
    return terminal.WaitFor([&] { return terminal.Row(25).find(text) != std::string::npos; });
  }
  bool TitleIs(const std::string& title) {
    return terminal.WaitFor(
        [&] { return terminal.Row(1).find(" " + title + " ") != std::string::npos; });
  }
  // Submits a command line and waits until the notice or error it gives stands on row 25.
  void SubmitAndExpect(const std::string& line, const std::string& message) {
    terminal.Send(line + "\r");
    ASSERT_TRUE(MessageLineHas(message)) << terminal.Screen();
  }
  // Ends a message's wait and waits for the function-key line to come back.
  void Dismiss(const std::string& modeWord) {
    terminal.Send("\r");
    ASSERT_TRUE(MessageLineHas("F18 " + modeWord)) << terminal.Screen();
  }
  void SignOff() {
    terminal.Send(kF10);
    EXPECT_TRUE(terminal.WaitFor([&] {
      return terminal.Row(1).find("<<<<< DARO  Version 3.00 >>>>>") != std::string::npos;
    })) << terminal.Screen();
  }

  TemporaryHome home;
  PtyTerminal terminal;
};

TEST_F(MainMenuTest, ListsTheDefaultMenuAndAnswersItsKeys) {
  StartDaro();
  EXPECT_TRUE(terminal.AltScreen());
  EXPECT_EQ(terminal.Row(3).substr(1, 24), " 1 Directory of drive C:");
  EXPECT_EQ(terminal.Row(9).substr(1, 17), " 7 Utilities menu");
  EXPECT_EQ(terminal.Row(10).substr(1, 3), " 8 ");  // a free entry shows its number too
  EXPECT_EQ(terminal.Row(3).substr(41, 3), "21 ");  // and so does the right column
  ScreenCell number = terminal.Cell(3, 3), title = terminal.Cell(3, 5);
  EXPECT_EQ(number.text, "1");
  EXPECT_EQ(number.foreground, title.background);  // in reverse
  EXPECT_EQ(number.background, title.foreground);
  EXPECT_TRUE(TitleIs("DARO Main Menu")) << terminal.Row(1);
  EXPECT_NE(terminal.Row(24).find("Command \u25BA"), std::string::npos) << terminal.Row(24);
  EXPECT_NE(terminal.Row(25).find("F7 MSGQ  F8 JOBQ  F18 Execute  F38 Rel JOBQ  F9 Menu"),
            std::string::npos)
      << terminal.Row(25);

  // In Queue mode a selected entry is queued; 5 and 05 both select entry 5.
  terminal.Send(kF18);
  ASSERT_TRUE(MessageLineHas("F18 Queue")) << terminal.Screen();
  SubmitAndExpect("5", "BASIC C:\\UTIL\\HELLO.BAS Placed in JOBQ");
  Dismiss("Queue");
  SubmitAndExpect("05", "BASIC C:\\UTIL\\HELLO.BAS Placed in JOBQ");
  Dismiss("Queue");

  // A full command field goes on in a second field on row 25; typed commands need level 0.
  terminal.Send("ECHO " + std::string(63, 'B') + "\r");
  // The row is cleared before the cursor moves into the second field, so wait for both.
  EXPECT_TRUE(terminal.WaitFor([&] {
    return terminal.Row(25).find("F18") == std::string::npos && terminal.CursorRow() == 25 &&
           terminal.CursorColumn() == 12;
  })) << terminal.Screen()
      << "cursor at " << terminal.CursorRow() << "," << terminal.CursorColumn();
  SubmitAndExpect("X", kAccessDenied);
  Dismiss("Queue");

  // A menu entry opens that menu; F9 goes back to its parent.
  terminal.Send("7\r");
  ASSERT_TRUE(TitleIs("Utilities menu")) << terminal.Screen();
  EXPECT_EQ(terminal.Row(3).substr(1, 23), " 1 Directory of C:\\UTIL");
  terminal.Send(kF9);
  ASSERT_TRUE(TitleIs("DARO Main Menu")) << terminal.Screen();
  EXPECT_EQ(terminal.Row(3).substr(1, 24), " 1 Directory of drive C:");

  terminal.Send(kF18);
  ASSERT_TRUE(MessageLineHas("F18 Execute")) << terminal.Screen();

  // The message queue without messages says so and leaves the menu as it was.
  terminal.Send("\x1b[18~");  // F7
  ASSERT_TRUE(MessageLineHas("MSGQ Empty")) << terminal.Screen();
  terminal.Send("\r");
  ASSERT_TRUE(MessageLineHas("F18 Execute")) << terminal.Screen();
  EXPECT_TRUE(TitleIs("DARO Main Menu"));
  SignOff();
}

TEST_F(MainMenuTest, AnEntryAboveTheUsersLevelIsRefusedWithABlinkingMessage) {
  std::ofstream(home.path() + "/drives/C/MENUS/MAIN.MNU", std::ios::binary)
      << MenuFile({{1, "OPEN TO LEVEL 3", "VER", 3}, {2, "LEVEL 2 ONLY", "VER", 2}});
  StartDaro();
  SubmitAndExpect("2", kAccessDenied);
  ScreenCell first = terminal.Cell(25, 21);  // the 39 characters centred
  EXPECT_EQ(first.text, "S");
  EXPECT_TRUE(first.blink);
  Dismiss("Execute");
  terminal.Send(kF18);
  ASSERT_TRUE(MessageLineHas("F18 Queue")) << terminal.Screen();
  SubmitAndExpect("1", "VER Placed in JOBQ");
  Dismiss("Queue");
  SignOff();
}

TEST_F(MainMenuTest, TheMenuEditorIsDeniedBelowLevelZero) {
  StartDaro();
  terminal.Send("\x1b[20;5~");  // Ctrl+F9
  ASSERT_TRUE(MessageLineHas(kAccessDenied)) << terminal.Screen();
  Dismiss("Execute");
  EXPECT_TRUE(TitleIs("DARO Main Menu")) << terminal.Row(1);
  SignOff();
}

}  // namespace
}  // namespace e2e
