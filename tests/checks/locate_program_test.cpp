#include "checks/locate_program.hpp"

#include <gtest/gtest.h>

#include "support/test_shell.hpp"
#include "ui/error_trap.hpp"
#include "ui/operator_error_trap.hpp"
#include "ui/screen_frame.hpp"

namespace checks {
namespace {

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

class LocateProgramTest : public ::testing::Test {
 protected:
  void SetEnvironment(std::vector<std::string> strings) {
    t.test.machine().environment = std::move(strings);
  }

  testing_machine::TestShell t;
};

TEST_F(LocateProgramTest, NeitherLocationVariableIsFailure200InItsOwnStep) {
  SetEnvironment({"COMSPEC=C:\\COMMAND.COM", "JVOL=PAYDISK"});
  EXPECT_THROW(LocateProgram(t.shell, "J", "JOBQ.BAT"), ui::AbortRun);
  ASSERT_EQ(t.trap.reports.size(), 1u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 200);
  EXPECT_GE(t.trap.reports[0].statementNumber, 24000);
  EXPECT_LE(t.trap.reports[0].statementNumber, 24040);
}

TEST_F(LocateProgramTest, TheReportNamesTheSecondVariableAndOffersOnlyAbort) {
  SetEnvironment({"EJSPECX=C:\\QUEUE\\", "jspec=C:\\QUEUE\\"});  // neither is the name
  ui::OperatorErrorTrap trap;
  core::Shell shell{t.dos, t.video, t.keyboard, t.clock, t.sound, t.area, trap, {}, {}, {}, {}, 0};
  trap.Install(shell);
  ui::ResetFieldSettings(shell);
  shell.state.activePage = shell.state.visiblePage = 1;
  ui::ApplyPages(shell);

  std::string report, options;
  t.test.keyboard().Then([&] {
    report = Trimmed(t.test.Row(1, 25).substr(2, 76));
    options = Trimmed(t.test.Row(1, 24));
  });
  t.test.keyboard().Type("3");
  EXPECT_THROW(LocateProgram(shell, "J", "JOBQ.BAT"), ui::AbortRun);
  EXPECT_EQ(report, "ASM001 - ENVIRONMENT STRING 'JSPEC=' NOT FOUND");
  EXPECT_EQ(options, "RECOVERY OPTIONS - 3=Abort");
}

}  // namespace
}  // namespace checks
