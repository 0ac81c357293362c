/*
 * Sends a text through a pipe with WriteAll and reads it back, then tries a descriptor that cannot
 * be written.
 */
#include "base/write_all.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/unique_fd.hpp"

namespace pc {
namespace {

TEST(WriteAll, WritesEveryByteOrSaysItCouldNot) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  UniqueFd reading(ends[0]);
  UniqueFd writing(ends[1]);
  std::string text(3000, 'x');
  text += "end";
  ASSERT_TRUE(WriteAll(writing.get(), text));
  // Without this close the read loop would wait for more instead of getting 0 at the end.
  writing.Close();
  // One byte of spare room lets a surplus byte show up in the comparison.
  std::string read(text.size() + 1, '\0');
  std::size_t got = 0;
  for (ssize_t n; (n = ::read(reading.get(), read.data() + got, read.size() - got)) > 0;) {
    got += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(read.substr(0, got), text);

  EXPECT_FALSE(WriteAll(reading.get(), "x"));  // a descriptor open for reading only
  EXPECT_EQ(errno, EBADF);
  EXPECT_TRUE(WriteAll(-1, ""));  // nothing to write
}

}  // namespace
}  // namespace pc
