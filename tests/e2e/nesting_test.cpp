// A batch file that starts the command processor on itself, as an operator might write one:
// the nesting ends as on a PC whose memory is full, instead of filling the host with processes.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/pty_terminal.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

TEST(NestingTest, ASelfCallingBatchFileEndsWithOutOfMemory) {
  TemporaryHome home;
  ASSERT_TRUE(MakeDefaultHome(home));
  std::string driveC = home.path() + "/drives/C";
  std::ofstream(driveC + "/LOOP.BAT", std::ios::binary)
      << "@ECHO OFF\r\nECHO x>>C:\\DEPTH.TXT\r\nCOMMAND /C LOOP.BAT\r\n";

  PtyTerminal terminal;
  terminal.Start(
      {Binary("daro-command"), "/C", "LOOP"},
      {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_DOS_PATH", "DARO_COMMAND_DEPTH"});
  // The refusal's ERRORLEVEL comes back up through every processor.
  ASSERT_EQ(terminal.WaitForExit(std::chrono::seconds(120)), 1) << terminal.Screen();
  std::string screen = terminal.Screen();
  std::size_t message = screen.find("Program too big to fit in memory");
  ASSERT_NE(message, std::string::npos) << screen;
  EXPECT_EQ(screen.find("Program too big", message + 1), std::string::npos) << screen;
  // Sixteen processors ran the batch file; the seventeenth started nothing.
  std::string depth = testing_machine::FileContents(driveC + "/DEPTH.TXT");
  EXPECT_EQ(std::count(depth.begin(), depth.end(), '\n'), 16) << depth;
}

}  // namespace
}  // namespace e2e
