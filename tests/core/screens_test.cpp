#include "core/screens.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/file_contents.hpp"
#include "support/test_shell.hpp"

namespace core {
namespace {

// Start-up runs inside the screen loop, so an Abort there goes on at the job dispatch as it
// does from any screen: the batch is written with the single job EXIT.
TEST(ScreenLoop, AnAbortInStartUpHandsTheSingleJobExitToTheDispatch) {
  testing_machine::TestShell t;
  t.test.machine().environment = {"JSPEC=C:\\QUEUE\\", "DSPEC=C:\\DARO\\"};  // no COMSPEC
  std::filesystem::path queue = t.test.DriveDirectory(3) / "QUEUE";
  std::filesystem::create_directories(queue);
  std::ofstream(queue / "JOBQ.BAT") << "ECHO OFF\r\n";

  EXPECT_EQ(RunScreens(t.shell, t.blocks), 0);
  ASSERT_EQ(t.trap.reports.size(), 1u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 200);  // COMSPEC not found
  std::string batch = testing_machine::FileContents(queue / "JOBQ.BAT");
  EXPECT_NE(batch.find(":JOB01\r\nGOTO END\r\n"), std::string::npos) << batch;
  EXPECT_EQ(t.test.sessionEnds(), 0);
}

}  // namespace
}  // namespace core
