/*
 * Runs real /bin/sh children through RunChild and checks the wait status it returns, then that
 * signal handling and terminal modes are restored afterwards. The last test covers how
 * FindExecutable walks a search path.
 */
#include "kipa/job_runner.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>

#include "support/temporary_directory.hpp"

namespace kipa {
namespace {

namespace fs = std::filesystem;

ChildProgram Shell(const std::string& script, const fs::path& directory = "/") {
  return {"/bin/sh", {"sh", "-c", script}, directory};
}

TEST(JobRunnerTest, RunsInItsDirectoryAndGivesTheStatus) {
  testing_machine::TemporaryDirectory temporary;
  // Resolved first, because the child's pwd may print a path without symbolic links.
  fs::path directory = fs::canonical(temporary.path());
  int status = RunChild(Shell("pwd > out; exit 7", directory), -1);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  std::ifstream in(directory / "out");
  std::string written;
  std::getline(in, written);
  EXPECT_EQ(written, directory.string());
  EXPECT_THROW(RunChild({directory / "none", {"none"}, directory}, -1), std::runtime_error);
}

TEST(JobRunnerTest, CtrlCReachesTheChildAloneAndTheHandlersComeBack) {
  struct sigaction before {};
  ::sigaction(SIGINT, nullptr, &before);
  // $PPID is this test process. Unless RunChild holds off both signals while it waits, the default
  // action would end the whole test run.
  int status = RunChild(Shell("kill -INT $PPID; kill -QUIT $PPID; exit 3"), -1);
  ASSERT_TRUE(WIFEXITED(status));  // and this process is still alive
  EXPECT_EQ(WEXITSTATUS(status), 3);
  struct sigaction after {};
  ::sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  // The child itself must still die from SIGINT, so it must not inherit the parent's protection.
  status = RunChild(Shell("kill -INT $$"), -1);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
}

TEST(JobRunnerTest, AChildKilledBySignalLeavesTheTerminalAsItFoundIt) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  std::string slaveName = ::ptsname(master);
  int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  // The shell kills itself before it could undo stty, so only RunChild, which is given the
  // terminal's descriptor, can bring the modes back.
  int status = RunChild(Shell("stty raw -echo < " + slaveName + "; kill -KILL $$"), slave);
  EXPECT_TRUE(WIFSIGNALED(status));
  termios modes{};
  ASSERT_EQ(::tcgetattr(slave, &modes), 0);
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);
  ::close(slave);
  ::close(master);
}

TEST(JobRunnerTest, FindsAnExecutableAlongTheSearchPath) {
  testing_machine::TemporaryDirectory temporary;
  fs::path bin = temporary.path();
  std::ofstream(bin / "plain") << "";
  std::ofstream(bin / "tool") << "#!/bin/sh\n";
  fs::permissions(bin / "tool", fs::perms(0755));
  // A missing directory and an empty element come before the right one; neither may stop the
  // search.
  EXPECT_EQ(FindExecutable("tool", "/nonexistent::" + bin.string()), bin / "tool");
  // The file exists but has no execute permission.
  EXPECT_EQ(FindExecutable("plain", bin.string()), std::nullopt);
  EXPECT_EQ(FindExecutable("tool", ""), std::nullopt);
  // A name with a slash is taken as a path, even with an empty search path.
  EXPECT_EQ(FindExecutable((bin / "tool").string(), ""), bin / "tool");
  EXPECT_EQ(FindExecutable("sh", "/bin"), fs::path("/bin/sh"));
}

}  // namespace
}  // namespace kipa
