/*
 * Checks how a typed text such as "2.5-1" becomes a pair of whole places, and that a text without
 * a dash gives no change at all. A side without a leading number reads as 0.
 */
#include "queues/sequence_change.hpp"

#include <gtest/gtest.h>

#include <string>

namespace queues {
namespace {

TEST(SequenceChangeTest, ReadsTheNumbersBeforeAndAfterTheFirstDashRounded) {
  struct Case {
    std::string text;
    int from, to;
  };
  // Halves round up, to even and odd alike: 2.5 gives 3 and 4.5 gives 5. In "3--1" the second side
  // is "-1", which has no leading number and so gives 0.
  const Case cases[] = {
      {"3-1", 3, 1},  {"2.5-1", 3, 1}, {"2.49-1", 2, 1},  {"1-4.5", 1, 5},    {".5-2", 1, 2},
      {"-3", 0, 3},   {"3-", 3, 0},    {"3--1", 3, 0},    {"1.5.9-2", 2, 2},  {"12,5-1", 12, 1},
      {"3:-1", 3, 1}, {"2/-1", 2, 1},  {"00004-2", 4, 2}, {"9.9-0.4", 10, 0}, {"-", 0, 0},
  };
  for (const Case& c : cases) {
    std::optional<SequenceChange> change = ReadSequenceChange(c.text);
    ASSERT_TRUE(change) << c.text;
    EXPECT_EQ(change->from, c.from) << c.text;
    EXPECT_EQ(change->to, c.to) << c.text;
  }
}

TEST(SequenceChangeTest, ATextWithoutDashIsNoChange) {
  for (std::string text : {"", "3", "3.1", ",:/"}) EXPECT_FALSE(ReadSequenceChange(text)) << text;
}

TEST(SequenceChangeTest, ReadsTheLeadingNumberOnlyAndKeepsHugeNumbersHuge) {
  EXPECT_EQ(ReadRoundedNumber(""), 0);
  EXPECT_EQ(ReadRoundedNumber("."), 0);
  EXPECT_EQ(ReadRoundedNumber(".4"), 0);
  EXPECT_EQ(ReadRoundedNumber("7.5"), 8);
  EXPECT_EQ(ReadRoundedNumber("7."), 7);
  // A huge number must not wrap round to a small one that would pass for one of the slots 1 to 20.
  EXPECT_GT(ReadRoundedNumber("99999999999999999999"), 20);
}

}  // namespace
}  // namespace queues
