// The DOS devices as an operator meets them in daro-command: a batch file that writes to and
// reads from them, a printer named in machine.toml, and the question of a device not ready.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "e2e/pty_terminal.hpp"
#include "hardware/dos_device.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

// Runs one batch file through daro-command in a terminal and checks what each DOS device did with
// it. The printer script and the batch file are set up first, since the program reads both from
// the home it is started on. The write to AUX stops at a question that the test answers with "a";
// only after the exit are the screen, the printed file and drive C examined.
TEST(DosDevicesTest, ABatchFileUsesTheDevicesAndNoFileOfTheirNamesIsMade) {
  TemporaryHome home;
  ASSERT_TRUE(MakeDefaultHome(home));
  std::string driveC = home.path() + "/drives/C";
  std::string printed = home.path() + "/printed.txt";
  std::string printer = home.path() + "/printer.sh";
  std::ofstream(printer) << "#!/bin/sh\ncat > '" << printed << "'\n";
  ::chmod(printer.c_str(), 0755);
  // Read before the next line opens the file for writing, which empties it. The printer key goes
  // in front because in TOML a key after a table header would belong to that table.
  std::string config = testing_machine::FileContents(home.path() + "/machine.toml");
  std::ofstream(home.path() + "/machine.toml") << "printer = \"" << printer << "\"\n" << config;
  std::ofstream(driveC + "/DEV.BAT", std::ios::binary)
      << "@ECHO OFF\r\nECHO gone> NUL\r\nECHO shown> C:\\UTIL\\CON.TXT\r\n"
         "ECHO to the printer> LPT1\r\nCOPY DEV.BAT C:\\QUEUE\\NUL\r\nTYPE NUL\r\nMD COM2\r\n"
         "IF EXIST C:\\UTIL\\NUL ECHO directory there\r\nECHO late> AUX\r\nECHO end\r\n";

  PtyTerminal terminal;
  terminal.Start({Binary("daro-command"), "/C", "DEV"},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_DOS_PATH"});
  ASSERT_TRUE(terminal.WaitForText("Abort, Retry, Ignore?")) << terminal.Screen();
  terminal.Send("a");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  std::string screen = terminal.Screen();
  EXPECT_NE(screen.find("shown"), std::string::npos) << screen;
  EXPECT_NE(screen.find("1 File(s) copied"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Unable to create directory"), std::string::npos) << screen;
  EXPECT_NE(screen.find("directory there"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Not ready error writing device AUX"), std::string::npos) << screen;
  EXPECT_NE(screen.find("end"), std::string::npos) << screen;
  // ECHO OFF keeps the command lines themselves off the screen, so "gone" could appear only as
  // output that NUL failed to swallow.
  EXPECT_EQ(screen.find("gone"), std::string::npos) << screen;
  EXPECT_EQ(testing_machine::FileContents(printed), "to the printer\r\n");
  // Catches a CON.TXT, NUL or COM2 left in a subfolder too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(driveC)) {
    EXPECT_FALSE(pc::DeviceNamed(entry.path().filename().string())) << entry.path();
  }
}

}  // namespace
}  // namespace e2e
