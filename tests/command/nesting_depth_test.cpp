/*
 * Checks that a processor's depth is one more than the inherited number, capped at 17 even for
 * 2147483647, and 1 when the text is unset, malformed or not positive.
 */
#include "command/nesting_depth.hpp"

#include <gtest/gtest.h>

namespace command {
namespace {

TEST(NestingDepthTest, EachProcessorLiesOneDeeperThanTheParentThatLeftItsDepth) {
  struct Case {
    const char* inherited;
    int depth;
  } cases[] = {
      {nullptr, 1}, {"1", 2}, {"15", 16}, {"16", 17}, {"2147483647", 17},
      {"", 1},      {"0", 1}, {"-3", 1},  {"3x", 1},  {"abc", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NestingDepth(c.inherited), c.depth) << (c.inherited ? c.inherited : "(unset)");
  }
}

}  // namespace
}  // namespace command
