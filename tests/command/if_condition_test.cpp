/*
 * Checks how command::ParseIf splits the text after IF into a condition and the command it guards.
 * The error level and the file test are passed in, so no drives or processor are needed. A
 * well-formed tail gives a result even when its condition is false.
 */
#include "command/if_condition.hpp"

#include <gtest/gtest.h>

namespace {

TEST(IfConditionTest, EachFormWithAndWithoutNot) {
  auto exists = [](std::string_view name) { return name == "HERE.TXT"; };
  struct Case {
    const char* tail;
    int errorLevel;
    bool holds;
    const char* command;
  } cases[] = {
      {" ERRORLEVEL 3 GOTO JOB00", 3, true, "GOTO JOB00"},
      {" ERRORLEVEL 3 GOTO JOB00", 4, true, "GOTO JOB00"},
      {" ERRORLEVEL 3 GOTO JOB00", 2, false, "GOTO JOB00"},
      {" not errorlevel 1 ECHO ok", 0, true, "ECHO ok"},
      {" EXIST HERE.TXT TYPE HERE.TXT", 0, true, "TYPE HERE.TXT"},
      {" NOT EXIST GONE.TXT ECHO gone", 0, true, "ECHO gone"},
      {" A==A ECHO same", 0, true, "ECHO same"},
      {" a==A ECHO same", 0, false, "ECHO same"},
      {" \"\"==\"\" ECHO empty", 0, true, "ECHO empty"},
      {" X == X ECHO spaced", 0, true, "ECHO spaced"},
      {" NOT A==B ECHO differ", 0, true, "ECHO differ"},
  };
  for (const Case& c : cases) {
    auto guarded = command::ParseIf(c.tail, c.errorLevel, exists);
    // An assertion, not an expectation, because the next lines dereference the result.
    ASSERT_TRUE(guarded) << c.tail;
    EXPECT_EQ(guarded->holds, c.holds) << c.tail << " at " << c.errorLevel;
    EXPECT_EQ(guarded->command, c.command) << c.tail;
  }
}

TEST(IfConditionTest, MalformedConditionsAreSyntaxErrors) {
  // Every file exists here, so the EXIST tail can only fail for its form.
  auto exists = [](std::string_view) { return true; };
  for (const char* tail : {"", " ERRORLEVEL", " ERRORLEVEL x ECHO", " ERRORLEVEL 1", " EXIST",
                           " A==A", " A B==C ECHO", " NOT"}) {
    EXPECT_FALSE(command::ParseIf(tail, 0, exists)) << tail;
  }
}

}  // namespace
