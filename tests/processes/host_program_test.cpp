/*
 * Small shell scripts are run through RunHostProgram, and the tests compare the reported end, the
 * signal handlers and the terminal modes with what they were before. The scripts signal either
 * themselves or the test process, which is their parent.
 */
#include "processes/host_program.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>

#include "support/temporary_directory.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

HostProgram Shell(const std::string& script, const fs::path& directory = "/") {
  return {"/bin/sh", {"sh", "-c", script}, {}, directory};
}

TEST(HostProgramRunTest, RunsInItsDirectoryAndGivesTheStatus) {
  testing_machine::TemporaryDirectory temporary;
  // Symbolic links are resolved so that the path compares equal to what pwd writes.
  fs::path directory = fs::canonical(temporary.path());
  ProgramEnd end = RunHostProgram(Shell("pwd > out; exit 7", directory));
  EXPECT_FALSE(end.signal);
  EXPECT_EQ(end.exitStatus, 7);
  std::ifstream in(directory / "out");
  std::string written;
  std::getline(in, written);
  EXPECT_EQ(written, directory.string());
  EXPECT_THROW(RunHostProgram({directory / "none", {"none"}, {}, directory}), CannotExecute);
}

TEST(HostProgramRunTest, CtrlCReachesTheChildAloneAndTheHandlersComeBack) {
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  // $PPID is this test process: without protection during the run, either signal would end it by
  // default.
  ProgramEnd end = RunHostProgram(Shell("kill -INT $PPID; kill -QUIT $PPID; exit 3"));
  EXPECT_FALSE(end.signal);  // and this process is still alive
  EXPECT_EQ(end.exitStatus, 3);
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  end = RunHostProgram(Shell("kill -INT $$"));
  EXPECT_EQ(end.signal, SIGINT);
  // A death by signal n is reported as 128 + n, here 130.
  EXPECT_EQ(end.exitStatus, 128 + SIGINT);
}

TEST(HostProgramRunTest, AChildKilledBySignalLeavesTheTerminalAsItFoundIt) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  std::string slaveName = ::ptsname(master);
  int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  // The script turns off line editing and echo, then dies with no chance to undo it, so the
  // restoring falls to RunHostProgram.
  HostProgram program = Shell("stty raw -echo < " + slaveName + "; kill -KILL $$");
  program.terminalFd = slave;
  EXPECT_EQ(RunHostProgram(program).signal, SIGKILL);
  termios modes{};
  ASSERT_EQ(::tcgetattr(slave, &modes), 0);
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace pc
