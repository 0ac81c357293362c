/*
 * Checks how one home's session lock is taken, held and given up. At most one holder has it at a
 * time, no program started by exec gets the descriptor, and it comes free when its owner is
 * destroyed or its process dies. A launcher may also pass it on as an open descriptor whose number
 * stands in an environment variable. The tests ask through Free(), which tries to take the lock
 * itself.
 */
#include "home/session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "support/scoped_environment.hpp"
#include "support/temporary_directory.hpp"

namespace pc {
namespace {

// A failed fcntl gives -1, which has the FD_CLOEXEC bit set, so the sign is tested first;
// otherwise a closed descriptor would pass.
bool ClosedOnExec(int fd) {
  int flags = ::fcntl(fd, F_GETFD);
  return flags >= 0 && (flags & FD_CLOEXEC) != 0;
}

bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) >= 0;
}

class SessionLockTest : public ::testing::Test {
 protected:
  // The lock taken here dies with the temporary at the end of the statement, so a true answer
  // leaves it free again.
  bool Free() { return SessionLock::TryAcquire(home).has_value(); }

  testing_machine::TemporaryDirectory directory;
  MachineHome home{directory.path()};
  testing_machine::ScopedEnvironment environment;
};

TEST_F(SessionLockTest, OneHolderAtATimeAndNoChildKeepsIt) {
  {
    std::optional<SessionLock> held = SessionLock::TryAcquire(home);
    ASSERT_TRUE(held.has_value());
    EXPECT_TRUE(std::filesystem::exists(directory.path() / "session.lock"));
    EXPECT_TRUE(ClosedOnExec(held->fd()));
    EXPECT_FALSE(Free());

    SessionLock moved(std::move(*held));
    held.reset();  // the moved-from object gives nothing up
    EXPECT_FALSE(Free());
  }
  EXPECT_TRUE(Free());
}

TEST_F(SessionLockTest, AHolderThatDiesLeavesTheLockFree) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    ::close(ready[0]);
    std::optional<SessionLock> lock = SessionLock::TryAcquire(home);
    char taken = lock ? 'y' : 'n';
    // _exit keeps the child from running the fixture's destructors and the rest of the tests.
    if (::write(ready[1], &taken, 1) != 1) ::_exit(1);
    for (;;) ::pause();  // until killed, the lock held
  }
  ::close(ready[1]);
  char taken = 0;
  // Waits until the child has tried for the lock; should it die before writing, the read gives 0
  // and the test stops here.
  ASSERT_EQ(::read(ready[0], &taken, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(taken, 'y');
  EXPECT_FALSE(Free());

  ::kill(holder, SIGKILL);
  int status = 0;
  // Once the child is reaped its descriptors are closed, so the lock cannot still be on its way
  // out.
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(Free());
}

TEST_F(SessionLockTest, TheLockHandedOverIsTakenOutOfTheEnvironmentAndKeptFromChildren) {
  // As the launcher hands it over: locked, and open across exec.
  int fd = ::open((directory.path() / "session.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  environment.Set(kSessionLockVariable, std::to_string(fd).c_str());
  {
    std::optional<SessionLock> inherited = SessionLock::Inherited();
    ASSERT_TRUE(inherited.has_value());
    EXPECT_EQ(inherited->fd(), fd);
    EXPECT_EQ(std::getenv(kSessionLockVariable), nullptr);
    EXPECT_TRUE(ClosedOnExec(fd));
    EXPECT_FALSE(Free());
  }
  // The inherited object owned the descriptor and closed it when its scope ended.
  EXPECT_FALSE(IsOpen(fd));
  EXPECT_TRUE(Free());
}

TEST_F(SessionLockTest, NoLockIsInheritedFromAMissingOrBadVariable) {
  EXPECT_FALSE(SessionLock::Inherited().has_value());  // not set
  int unused = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(unused, 0);
  ::close(unused);  // a descriptor number that nothing holds
  // A refused value is taken out of the environment too, so no child sees it later.
  for (const std::string& value : {std::string(""), std::string("x"), std::string("3x"),
                                   std::string("-1"), std::to_string(unused)}) {
    environment.Set(kSessionLockVariable, value.c_str());
    EXPECT_FALSE(SessionLock::Inherited().has_value()) << "'" << value << "'";
    EXPECT_EQ(std::getenv(kSessionLockVariable), nullptr) << "'" << value << "'";
  }
}

}  // namespace
}  // namespace pc
