// daro-command as an operator meets it in a terminal: a batch file given with /C, the prompt,
// and a terminal that is as it was after programs that change it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "e2e/pty_terminal.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

// Each test drives the real daro-command binary in a pseudo-terminal, on a machine home of its
// own. Files are placed on drive C from the host side.
class CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test starts on a half-made
    // home.
    ASSERT_TRUE(MakeDefaultHome(home));
    // Programs that note the terminal's settings where they run (the current directory).
    MakeScript("UTIL/BEFORE.EXE", "stty -g > BEFORE.TXT");
    MakeScript("UTIL/AFTER.EXE", "stty -g > AFTER.TXT");
  }
  void MakeFile(const std::string& onDriveC, const std::string& content) {
    std::ofstream(driveC + "/" + onDriveC, std::ios::binary) << content;
  }
  // The .EXE files are shell scripts: the #! line and the execute bits let the host run them under
  // a DOS name.
  void MakeScript(const std::string& onDriveC, const std::string& body) {
    MakeFile(onDriveC, "#!/bin/sh\n" + body + "\n");
    ::chmod((driveC + "/" + onDriveC).c_str(), 0755);
  }
  std::string Content(const std::string& onDriveC) {
    return testing_machine::FileContents(driveC + "/" + onDriveC);
  }
  void Start(PtyTerminal& terminal, const std::vector<std::string>& args) {
    std::vector<std::string> argv{Binary("daro-command")};
    argv.insert(argv.end(), args.begin(), args.end());
    // Entries without '=' carry only a name. The daro tests list COMSPEC in this way when they
    // need that variable to be missing.
    terminal.Start(argv, {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_DOS_PATH"});
  }
  void ExpectSameTerminalSettings() {
    // Two empty strings would compare equal, so this first makes sure that BEFORE ran and recorded
    // something.
    EXPECT_FALSE(Content("BEFORE.TXT").empty());
    EXPECT_EQ(Content("AFTER.TXT"), Content("BEFORE.TXT"));
  }

  TemporaryHome home;
  // Built from home, so it has to stay declared after it.
  std::string driveC = home.path() + "/drives/C";
};

TEST_F(CommandTest, ABatchFileEchoesAndRunsAHostProgram) {
  // The exit status 3 is used twice: IF ERRORLEVEL 3 tests it in the batch, and daro-command is
  // expected to end with it, although an ECHO runs in between.
  MakeScript("UTIL/SAY.EXE", "echo \"say: $1 $2\"; exit 3");
  MakeFile("SHOW.BAT",
           "@ECHO OFF\r\nECHO \nHello from the batch\r\nSAY one two\r\n"
           "IF ERRORLEVEL 3 ECHO Level %1\r\n");
  PtyTerminal terminal;
  Start(terminal, {"/C", "SHOW", "three"});
  ASSERT_EQ(terminal.WaitForExit(), 3) << terminal.Screen();
  auto row = [&](int n) {
    std::string text = terminal.Row(n);
    // Cuts the padding on the right. On a blank row find_last_not_of gives npos, and npos + 1
    // wraps to 0, which leaves an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(row(1), "") << terminal.Screen();  // the LF inside the ECHO line
  EXPECT_EQ(row(2), "Hello from the batch");
  EXPECT_EQ(row(3), "say: one two");
  EXPECT_EQ(row(4), "Level three");
}

// The next line of a batch file sees at once the files that the program before it made,
// renamed or removed on the drive, though the processor has looked at that directory before.
TEST_F(CommandTest, ABatchFileSeesAtOnceWhatItsProgramsDidToTheDrive) {
  MakeScript("UTIL/CHANGE.EXE",
             "case $1 in MAKE) echo made here > NEW.TXT;; MOVE) mv NEW.TXT MOVED.TXT;;"
             " REMOVE) rm MOVED.TXT;; esac");
  MakeFile(
      "SEE.BAT",
      "@ECHO OFF\r\nIF EXIST NEW.TXT ECHO there too soon\r\nCHANGE MAKE\r\nTYPE NEW.TXT\r\n"
      "CHANGE MOVE\r\nIF EXIST NEW.TXT ECHO still there\r\nTYPE MOVED.TXT\r\n"
      "CHANGE REMOVE\r\nIF EXIST MOVED.TXT ECHO not gone\r\nIF NOT EXIST MOVED.TXT ECHO gone\r\n");
  PtyTerminal terminal;
  Start(terminal, {"/C", "SEE"});
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  EXPECT_EQ(terminal.Row(1).substr(0, 10), "made here ") << terminal.Screen();
  EXPECT_EQ(terminal.Row(2).substr(0, 10), "made here ") << terminal.Screen();
  EXPECT_EQ(terminal.Row(3).substr(0, 5), "gone ") << terminal.Screen();
  for (const char* stale : {"too soon", "still there", "not gone"}) {
    EXPECT_EQ(terminal.Screen().find(stale), std::string::npos) << terminal.Screen();
  }
}

TEST_F(CommandTest, AProgramKilledInRawModeLeavesTheTerminalAsItWas) {
  // The script switches to raw mode and the alternate screen, hides the cursor and then kills
  // itself, so it never undoes any of this. BEFORE and AFTER run on either side of it in the same
  // batch, which makes daro-command the one that has to restore the settings between them.
  MakeScript("UTIL/RAWDIE.EXE", "stty raw -echo; printf '\\033[?1049h\\033[?25l'; kill -TERM $$");
  MakeFile("T.BAT", "@ECHO OFF\r\nBEFORE\r\nRAWDIE\r\nAFTER\r\nECHO still running\r\n");
  PtyTerminal terminal;
  Start(terminal, {"/C", "T"});
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  ExpectSameTerminalSettings();
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_NE(terminal.Screen().find("still running"), std::string::npos) << terminal.Screen();
}

TEST_F(CommandTest, ThePromptTakesLinesUntilExitAndHoldsTheSession) {
  PtyTerminal terminal;
  Start(terminal, {});
  ASSERT_TRUE(terminal.WaitForText("C>")) << terminal.Screen();
  // Keys typed while a program runs are the program's: the next line waits for the prompt.
  auto promptAfter = [&](const std::string& line) {
    return terminal.WaitFor([&] {
      std::string screen = terminal.Screen();
      std::size_t typed = screen.find("C>" + line);
      // The search starts past the "C>" that precedes the typed line, so only a later prompt
      // counts. Waiting for "C>" alone would be satisfied by the prompt already on the screen.
      return typed != std::string::npos && screen.find("C>", typed + 2) != std::string::npos;
    });
  };
  terminal.Send("BEFORE\r");
  ASSERT_TRUE(promptAfter("BEFORE")) << terminal.Screen();
  terminal.Send("PAUSE\r");
  ASSERT_TRUE(terminal.WaitForText("Strike a key when ready")) << terminal.Screen();
  terminal.Send("x");
  terminal.Send("ECHO typed here\r");
  ASSERT_TRUE(terminal.WaitForText("typed here")) << terminal.Screen();

  // The first session is still at its prompt here, so it holds the home when the second one tries
  // to start.
  PtyTerminal second;  // one session at a time on a machine home
  Start(second, {"/C", "ECHO no"});
  EXPECT_EQ(second.WaitForExit(), 1);
  EXPECT_NE(second.Screen().find("daro-command: a session is already running on the machine home"),
            std::string::npos)
      << second.Screen();

  terminal.Send("AFTER\r");
  ASSERT_TRUE(promptAfter("AFTER")) << terminal.Screen();
  terminal.Send("EXIT\r");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  ExpectSameTerminalSettings();
}

// An operator cannot make a host program: a program the administrator installed with 0755
// runs, and once the operator's ECHO has written over it, it is a plain file.
TEST_F(CommandTest, AProgramWrittenOverAtThePromptIsNoLongerExecutable) {
  MakeScript("UTIL/X.EXE", "echo installed runs");
  PtyTerminal terminal;
  Start(terminal, {});
  ASSERT_TRUE(terminal.WaitForText("C>")) << terminal.Screen();
  // Keys typed while a line runs are its own: the next line waits for the prompt.
  auto typed = [&](const std::string& line) {
    terminal.Send(line + "\r");
    return terminal.WaitFor([&] {
      std::string screen = terminal.Screen();
      std::size_t at = screen.find("C>" + line);
      return at != std::string::npos && screen.find("C>", at + 2) != std::string::npos;
    });
  };
  ASSERT_TRUE(typed("C:\\UTIL\\X")) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("installed runs"), std::string::npos) << terminal.Screen();
  ASSERT_TRUE(typed("ECHO X > C:\\UTIL\\X.EXE")) << terminal.Screen();
  terminal.Send("EXIT\r");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  EXPECT_EQ(Content("UTIL/X.EXE"), "X \r\n");  // the blank before > is ECHO's
  struct stat info {};
  ASSERT_EQ(::stat((driveC + "/UTIL/X.EXE").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0644u);
}

}  // namespace
}  // namespace e2e
