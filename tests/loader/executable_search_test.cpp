/*
 * Checks that FindExecutable walks a colon-separated search path and returns the first executable
 * match, or nullopt.
 */
#include "loader/executable_search.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/temporary_directory.hpp"

namespace loader {
namespace {

namespace fs = std::filesystem;

TEST(ExecutableSearchTest, FindsAnExecutableAlongTheSearchPath) {
  testing_machine::TemporaryDirectory temporary;
  const fs::path& bin = temporary.path();
  std::ofstream(bin / "plain") << "";
  std::ofstream(bin / "tool") << "#!/bin/sh\n";
  fs::permissions(bin / "tool", fs::perms(0755));
  // The missing directory and the empty entry between the colons are passed over.
  EXPECT_EQ(FindExecutable("tool", "/nonexistent::" + bin.string()), bin / "tool");
  // A file without execute permission is no match.
  EXPECT_EQ(FindExecutable("plain", bin.string()), std::nullopt);
  EXPECT_EQ(FindExecutable("tool", ""), std::nullopt);
  // A name with a slash is used as a path, even with an empty search path.
  EXPECT_EQ(FindExecutable((bin / "tool").string(), ""), bin / "tool");
  EXPECT_EQ(FindExecutable("sh", "/bin"), fs::path("/bin/sh"));
}

}  // namespace
}  // namespace loader
