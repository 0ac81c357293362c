/*
 * Follows both ends of a pipe through UniqueFd to see that a move hands over the descriptor and
 * that closing happens once.
 */
#include "base/unique_fd.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace pc {
namespace {

// Asking for the descriptor flags fails on a closed descriptor and changes nothing on an open one.
bool IsOpen(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

TEST(UniqueFd, ClosesOnceWhereverTheDescriptorEndsUp) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  {
    UniqueFd reading(ends[0]);
    UniqueFd moved(std::move(reading));
    EXPECT_FALSE(reading.valid());  // NOLINT(bugprone-use-after-move): what a move leaves
    EXPECT_EQ(moved.get(), ends[0]);
    UniqueFd writing(ends[1]);
    EXPECT_EQ(writing.Close(), 0);
    EXPECT_FALSE(IsOpen(ends[1]));
    EXPECT_EQ(writing.Close(), 0);  // nothing left to close
    EXPECT_TRUE(IsOpen(ends[0]));
  }
  // The end of the block destroyed the moved-to owner, which closed it.
  EXPECT_FALSE(IsOpen(ends[0]));
}

}  // namespace
}  // namespace pc
