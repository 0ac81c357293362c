/*
 * Checks the lines FOR would run. SetUp points state_.runLine at a lambda that records each line
 * in ran_ instead of executing it, so the tests compare what was passed on, in order.
 */
#include "command/internal_command_fixture.hpp"

namespace testing_machine {
namespace {

class ForCommandTest : public InternalCommandTest {
 protected:
  void SetUp() override {
    state_.runLine = [this](std::string_view line) { ran_.emplace_back(line); };
  }
  std::vector<std::string> ran_;
};

// The prefix typed before a wildcard stays on each match: A:*.BAT gives A:ONE.BAT, A:\*.BAT gives
// A:\ONE.BAT. NONE.* matches no file and adds no line.
TEST_F(ForCommandTest, RunsTheCommandForEachMemberWithWildcardsExpanded) {
  MakeFile(kA, "ONE.BAT");
  MakeFile(kA, "TWO.BAT");
  MakeFile(kA, "SKIP.TXT");
  struct Case {
    const char* tail;
    std::vector<std::string> ran;
  } cases[] = {
      {" %%V IN (X Y,Z) DO ECHO %%V", {"ECHO X", "ECHO Y", "ECHO Z"}},
      {" %f in (A:*.BAT) do type %f", {"type A:ONE.BAT", "type A:TWO.BAT"}},
      {" %%F IN (A:\\*.BAT NONE.*) DO COPY %%F B:", {"COPY A:\\ONE.BAT B:", "COPY A:\\TWO.BAT B:"}},
      {" %%a IN (1) DO ECHO %%a %%A", {"ECHO 1 %%A"}},  // the variable's case counts
      {" %%V IN () DO ECHO %%V", {}},
  };
  for (const Case& c : cases) {
    ran_.clear();
    EXPECT_EQ(Run("FOR", c.tail), "") << c.tail;
    EXPECT_EQ(ran_, c.ran) << c.tail;
  }
}

TEST_F(ForCommandTest, AMalformedStatementRunsNothing) {
  for (const char* tail : {"", " V IN (A) DO X", " %%V (A) DO X", " %%V IN A DO X",
                           " %%V IN (A DO X", " %%V IN (A) X", " %%V IN (A) DO"}) {
    EXPECT_EQ(Run("FOR", tail), "Syntax error\r\n") << tail;
  }
  EXPECT_EQ(Run("FOR", " %%V IN (A) DO FOR %%W IN (B) DO ECHO"), "FOR cannot be nested\r\n");
  // Checked once for all the tails: ran_ is not cleared in between, so a line run by any of them
  // would still be here.
  EXPECT_TRUE(ran_.empty());
}

}  // namespace
}  // namespace testing_machine
