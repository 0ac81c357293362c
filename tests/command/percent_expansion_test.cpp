/*
 * Checks how ExpandPercents fills a batch line from parameters and an environment. Missing
 * parameters and unset names leave nothing, a doubled sign gives one, and a sign without a partner
 * is dropped, so "50% off" becomes "50 off".
 */
#include "command/percent_expansion.hpp"

#include <gtest/gtest.h>

namespace {

TEST(PercentExpansionTest, ParametersVariablesAndPercentSigns) {
  command::DosEnvironment environment;
  environment.Set("JSPEC", "C:\\QUEUE\\");
  std::vector<std::string> parameters{"RUN", "A:", "X"};
  struct Case {
    const char* line;
    const char* expanded;
  } cases[] = {
      {"ECHO %0 %1 %2", "ECHO RUN A: X"},
      {"ECHO [%3][%9]", "ECHO [][]"},
      {"ECHO 100%%", "ECHO 100%"},
      {"CD %jspec%", "CD C:\\QUEUE\\"},
      {"ECHO [%UNSET%]", "ECHO []"},
      {"ECHO 50% off", "ECHO 50 off"},
      {"ECHO %", "ECHO "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command::ExpandPercents(c.line, parameters, environment), c.expanded) << c.line;
  }
}

}  // namespace
