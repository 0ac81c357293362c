/*
 * Checks that ExpandPrompt turns dollar codes into text, given a test machine's drives and clock.
 */
#include "command/prompt.hpp"

#include <gtest/gtest.h>

#include "support/test_machine.hpp"

namespace testing_machine {
namespace {

TEST(PromptTest, EachDollarCode) {
  TestMachine machine;
  std::filesystem::create_directories(machine.DriveDirectory(3) / "QUEUE");
  ASSERT_FALSE(machine.machine().drives.ChangeDirectory(3, "\\QUEUE"));
  // $g works in either case; an unknown code such as $x and a closing lone dollar vanish, so a$xb$
  // gives ab.
  struct Case {
    const char* prompt;
    const char* shown;
  } cases[] = {
      {"$n$g", "C>"},        {"$P$G", "C:\\QUEUE>"},   {"$$ $l$b$q $_>", "$ <|= \r\n>"},
      {"$t", " 9:30:00.00"}, {"$d", "Tue 12-22-2026"}, {"a$xb$", "ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command::ExpandPrompt(c.prompt, machine.machine().drives, machine.clock()), c.shown)
        << c.prompt;
  }
}

}  // namespace
}  // namespace testing_machine
