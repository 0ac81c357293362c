/*
 * Checks that ParseJobNumber takes plain decimal digits from 1 up, and gives no number for zero,
 * signs, spaces, trailing text or overflow.
 */
#include "kipa/job_log_command.hpp"

#include <gtest/gtest.h>

namespace kipa {
namespace {

TEST(JobLogCommandTest, AJobNumberIsDecimalDigitsFromOne) {
  EXPECT_EQ(ParseJobNumber("1"), 1u);
  EXPECT_EQ(ParseJobNumber("205"), 205u);
  for (const char* bad : {"", "0", "-1", "+1", " 1", "1x", "0x10", "99999999999999999999999"}) {
    EXPECT_FALSE(ParseJobNumber(bad)) << bad;
  }
}

}  // namespace
}  // namespace kipa
