// daro as a user meets it: started in a terminal on a machine home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "e2e/pty_terminal.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

// The tests start daro either directly or through a shell, in a terminal of 250 columns where long
// messages have to be found whole. Making the home is left to each test, because one of them needs
// it to be missing.
class DaroTest : public ::testing::Test {
 protected:
  void MakeHome() { ASSERT_TRUE(MakeDefaultHome(home)); }
  // Runs daro from a shell that records the terminal's settings before and after, in a
  // terminal wide enough that no line wraps.
  void RunFromShell(PtyTerminal& terminal, const std::string& comspec = "C:\\COMMAND.COM") {
    // The shell ends with the status of its last stty and not with daro's. That is why tests using
    // this expect exit status 0 even when daro fails, and look for "rc=" on the screen to learn
    // what daro returned. The echo has to follow daro directly, or $? would belong to another
    // command.
    terminal.Start({"/bin/sh", "-c",
                    "stty -g >" + scratch + "/before; " + Binary("daro") +
                        "; echo rc=$?; stty -g >" + scratch + "/after"},
                   {"DARO_HOME=" + home.path(), "DARO_SESSION=1", "ECOMSPEC", "COMSPEC=" + comspec,
                    "JSPEC=C:\\QUEUE\\", "DSPEC=C:\\DARO\\", "MSPEC=C:\\UTIL\\"});
  }
  // The terminal settings the shell recorded before and after.
  std::string Settings(const std::string& when) {
    return testing_machine::FileContents(scratch + "/" + when);
  }
  TemporaryHome home;
  // Lies beside the machine home and not in it, so the recordings do not depend on a home having
  // been made.
  std::string scratch = std::filesystem::path(home.path()).parent_path().string();
};

TEST_F(DaroTest, StartUpRunsOnTheDosScreenAndLeavesTheTerminalAsItWas) {
  MakeHome();
  PtyTerminal terminal(25, 250);
  RunFromShell(terminal);
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  std::string screen = terminal.Screen();
  // Every step of start-up ran: nobody is signed on, and the sign-off screen's daily check
  // hands the message utility to the job batch.
  EXPECT_NE(screen.find("Processing 1 JOBQ Entry"), std::string::npos) << screen;
  EXPECT_NE(screen.find("rc=0"), std::string::npos) << screen;
  EXPECT_FALSE(terminal.AltScreen());
  // Without this check, two recordings that were both empty would pass as equal settings.
  EXPECT_FALSE(Settings("before").empty());
  EXPECT_EQ(Settings("before"), Settings("after"));
}

TEST_F(DaroTest, WithoutTheCommandProcessorsVariableOnlyAbortIsOffered) {
  MakeHome();
  PtyTerminal terminal(25, 250);
  terminal.Start({Binary("daro")},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION=1", "ECOMSPEC", "COMSPEC",
                  "JSPEC=C:\\QUEUE\\", "DSPEC=C:\\DARO\\", "MSPEC=C:\\UTIL\\"});
  ASSERT_TRUE(terminal.WaitForText("ASM001 - ENVIRONMENT STRING 'COMSPEC=' NOT FOUND"))
      << terminal.Screen();
  EXPECT_TRUE(terminal.WaitForText("RECOVERY OPTIONS - 3=Abort")) << terminal.Screen();
  // None of these keys is the offered 3, so daro must still be running after them. The pump gives
  // it 200 ms to react, and the wait of 0 ms then only asks whether it has ended.
  terminal.Send("12\r");
  terminal.Pump(200ms);
  EXPECT_FALSE(terminal.WaitForExit(0ms));
  terminal.Send("3");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  // The abandoned run hands over a batch whose only job leaves it.
  std::string text = testing_machine::FileContents(home.path() + "/drives/C/QUEUE/JOBQ.BAT");
  // The first job's label is followed at once by GOTO END, so running this batch does no work
  // before it leaves.
  EXPECT_NE(text.find(":JOB01\r\nGOTO END\r\n:JOB02\r\n"), std::string::npos) << text;
  EXPECT_NE(terminal.Screen().find("Processing 1 JOBQ Entry"), std::string::npos)
      << terminal.Screen();
}

TEST_F(DaroTest, AMissingMachineHomeIsRefusedWithHowToMakeOne) {
  PtyTerminal terminal(25, 250);
  // MakeHome is not called, so DARO_HOME names a directory that holds no machine.
  RunFromShell(terminal);
  ASSERT_EQ(terminal.WaitForExit(), 0);
  std::string screen = terminal.Screen();
  EXPECT_NE(screen.find("daro: "), std::string::npos) << screen;
  EXPECT_NE(screen.find("no machine home"), std::string::npos) << screen;
  EXPECT_NE(screen.find("kipa init"), std::string::npos) << screen;
  EXPECT_NE(screen.find("rc=1"), std::string::npos) << screen;
}

TEST_F(DaroTest, AStateFileOfTheWrongSizeIsRefusedAndLeftAsItIs) {
  MakeHome();
  std::filesystem::resize_file(home.path() + "/video.bin", 100);
  PtyTerminal terminal(25, 250);
  RunFromShell(terminal);
  ASSERT_EQ(terminal.WaitForExit(), 0);
  std::string screen = terminal.Screen();
  EXPECT_NE(screen.find("video.bin"), std::string::npos) << screen;
  EXPECT_NE(screen.find("rc=1"), std::string::npos) << screen;
  // Still 100 bytes: the refused file was neither grown to the expected size nor made anew.
  EXPECT_EQ(std::filesystem::file_size(home.path() + "/video.bin"), 100u);
}

struct KeyCase {
  const char* bytes;
  const char* expected;  // in the key viewer's line
};

// One terminal type with the byte sequences it sends. GoogleTest finds PrintTo through the
// argument's type and prints the terminal's name in place of a dump of the object.
struct KeyTable {
  const char* terminal;
  std::vector<KeyCase> keys;
  friend void PrintTo(const KeyTable& table, std::ostream* out) { *out << table.terminal; }
};

class DaroKeysTest : public ::testing::TestWithParam<KeyTable> {};

TEST_P(DaroKeysTest, ShowsThePcKeyCodeOfEachKey) {
  PtyTerminal terminal;
  terminal.Start({Binary("daro"), "--keys"}, {});
  // The viewer's mention of Ctrl+D shows that it is up, so no key is sent before it has drawn its
  // screen. The same key, byte 4, ends it below.
  ASSERT_TRUE(terminal.WaitForText("Ctrl+D")) << terminal.Screen();
  // One viewer takes the whole table in turn, so a key that ended it early would make the
  // following ones fail too.
  for (const KeyCase& key : GetParam().keys) {
    terminal.Send(key.bytes);
    EXPECT_TRUE(terminal.WaitForText(key.expected, 3s))
        << GetParam().terminal << ": " << key.expected << "\n"
        << terminal.Screen();
  }
  terminal.Send("\x04");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

// In xterm's sequences the number after the semicolon is the modifier: 2 is Shift, 3 is Alt and 5
// is Ctrl. So "\x1b[1;2P" is Shift+F1, scan 84, where plain F1 gives 59. The space after a
// two-digit code keeps it from matching the start of a three-digit one. Ctrl+C, byte 3, has to
// arrive as a key and must not end the viewer, which still has to answer the Ctrl+D that follows.
INSTANTIATE_TEST_SUITE_P(Terminals, DaroKeysTest,
                         ::testing::Values(KeyTable{"xterm",
                                                    {{"\x1bOP", "scan 59 "},
                                                     {"\x1b[1;2P", "scan 84 "},
                                                     {"\x1b[15;5~", "scan 98 "},
                                                     {"\x1b[1;3Q", "scan 105"},
                                                     {"\x1b[20;2~", "scan 92 "},
                                                     {"\x1b[A", "scan 72 "},
                                                     {"\x1b[6~", "scan 81 "},
                                                     {"\x1b[Z", "scan 15 "},
                                                     {"\x1b[1;5D", "scan 115"}}},
                                           KeyTable{"linux",
                                                    {{"\x1b[[A", "scan 59 "},
                                                     {"\x1b[[E", "scan 63 "},
                                                     {"\x1b[17~", "scan 64 "},
                                                     {"\x1b[31~", "scan 90 "},
                                                     {"\x1b[1~", "scan 71 "},
                                                     {"\x1b[4~", "scan 79 "},
                                                     {"\x03", "character 0     scan 0 "}}}),
                         [](const auto& instance) { return std::string(instance.param.terminal); });

}  // namespace
}  // namespace e2e
