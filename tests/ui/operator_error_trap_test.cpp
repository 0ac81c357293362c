/*
 * Checks how a failed operation is put to the operator and what the answer does. Report shows the
 * failure with its options, waits for the digit of one that is offered and returns a Recovery.
 * Step runs an action and acts on that answer by running it again, going on after it, or throwing
 * AbortRun. The fixture calls Install first, which ties the trap to the shell whose screen and
 * keyboard it uses. The last tests cover where AbortRun resumes and how drive errors become the
 * numbers that a report prints.
 */
#include "ui/operator_error_trap.hpp"

#include <gtest/gtest.h>

#include "dos/drive_failure.hpp"
#include "support/test_shell.hpp"
#include "ui/screen_frame.hpp"

namespace ui {

using state::AbortRun;
using state::Recovery;
namespace {

using dos::RunError;

// The main menu's lines on page 1, which the trap must leave as they were.
class OperatorErrorTrapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.ShowPage(1);
    t.shell.state.frame.promptText = "Enter a command";
    t.shell.state.frame.messageText = "MAIN MENU";
    ShowPromptLine(t.shell);
    trap.Install(t.shell);
  }
  // The report on row 25 and the options on row 24, as shown while the trap waits.
  void ReadScreenWhileWaiting() {
    t.test.keyboard().Then([this] {
      message = t.MessageLine();
      prompt = t.PromptLine();
      messageAttribute = t.test.CellAt(1, 25, 40).attribute;
    });
  }

  testing_machine::TestShell t;
  OperatorErrorTrap trap;
  std::string message, prompt;
  std::uint8_t messageAttribute = 0;
};

struct ReportCase {
  const char* name;
  RunError error;
  int statement;
  const char* message;
  const char* prompt;
};

class TrapReportTest : public OperatorErrorTrapTest,
                       public ::testing::WithParamInterface<ReportCase> {};

TEST_P(TrapReportTest, ShowsTheReportBlinkingWithItsOptions) {
  ReadScreenWhileWaiting();
  t.test.keyboard().Type("3");
  EXPECT_EQ(trap.Report(GetParam().error, GetParam().statement), Recovery::kAbort);
  EXPECT_EQ(message, GetParam().message);
  EXPECT_EQ(prompt, GetParam().prompt);
  // Normal text is 0x17; swapping its colours gives 0x71, and the blink bit makes that 0xF1.
  EXPECT_EQ(messageAttribute, 0x80 | 0x71);  // blinking, background on foreground
  const auto& tones = t.test.speaker().tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_EQ(tones[0].frequencyHz, 800);
  EXPECT_NEAR(std::chrono::duration<double>(tones[0].length).count(), 0.22, 0.01);
}

// The digits do not mean the same throughout: 1 ignores and 2 retries after a run-time failure,
// while the directory function and find failures have them the other way round. Statement numbers
// above 32767, such as 65535, are printed as they are, and the ASM messages leave them out.
INSTANTIATE_TEST_SUITE_P(
    Failures, TrapReportTest,
    ::testing::Values(
        ReportCase{"WriteProtected",
                   RunError(dos::RunErrorNumber(pc::DriveError::Device(pc::kWriteProtected))),
                   41200, "BAS001 - ERROR 70 IN LINE 41200",
                   "RECOVERY OPTIONS - 1=Ignore 2=Retry 3=Abort"},
        ReportCase{"NotReady",
                   RunError(dos::RunErrorNumber(pc::DriveError::Device(pc::kDriveNotReady))), 65535,
                   "BAS001 - ERROR 71 IN LINE 65535",
                   "RECOVERY OPTIONS - 1=Ignore 2=Retry 3=Abort"},
        ReportCase{"NoEnvironment", RunError::EnvironmentStringNotFound("COMSPEC="), 24010,
                   "ASM001 - ENVIRONMENT STRING 'COMSPEC=' NOT FOUND",
                   "RECOVERY OPTIONS - 3=Abort"},
        ReportCase{"DirectoryFunction", RunError::DirectoryFunctionFailed(22, 59), 40100,
                   "ASM002 - ERROR 22 IN DIR FUNC 59",
                   "RECOVERY OPTIONS - 1=Retry 2=Ignore 3=Abort"},
        ReportCase{"Find", RunError::FindFailed(21), 40200, "ASM003 - ERROR 21 IN FIND PROC",
                   "RECOVERY OPTIONS - 1=Retry 2=Ignore 3=Abort"}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(OperatorErrorTrapTest, OnlyTheDigitOfAnOfferedOptionCounts) {
  t.test.keyboard().Type("x\r0412");  // 1 and 2 are not offered after 200
  t.test.keyboard().Extended(68);
  t.test.keyboard().Type("3");
  EXPECT_EQ(trap.Report(RunError::EnvironmentStringNotFound("JSPEC="), 24010), Recovery::kAbort);
  // An empty keyboard shows that the keys before the 3 were read and dropped, not left for the
  // next reader.
  EXPECT_TRUE(t.test.keyboard().Empty());
}

TEST_F(OperatorErrorTrapTest, OptionsOfARunTimeFailure) {
  t.test.keyboard().Type("1");
  EXPECT_EQ(trap.Report(RunError(53), 41020), Recovery::kIgnore);
  t.test.keyboard().Type("2");
  EXPECT_EQ(trap.Report(RunError(53), 41020), Recovery::kRetry);
}

TEST_F(OperatorErrorTrapTest, AfterAFailedLocationOneRetriesAndTwoRaisesItAgain) {
  int shown = 0;
  // Each 2 raises the failure again and brings a new wait, so three of them and the final 1 make
  // four waits. The caller sees just the kRetry from the end.
  for (int i = 0; i < 3; ++i) t.test.keyboard().Then([&] { ++shown; }), t.test.keyboard().Type("2");
  t.test.keyboard().Then([&] { ++shown; });
  t.test.keyboard().Type("1");
  EXPECT_EQ(trap.Report(RunError::FindFailed(22), 40200), Recovery::kRetry);
  EXPECT_EQ(shown, 4);
}

TEST_F(OperatorErrorTrapTest, TheCallersLinesComeBackAfterTheChoice) {
  t.test.keyboard().Type("1");
  trap.Report(RunError(61), 41200);
  EXPECT_EQ(t.MessageLine(), "MAIN MENU");
  EXPECT_EQ(t.PromptLine(), "Enter a command");
  EXPECT_EQ(t.test.CellAt(1, 25, 40).attribute, 0x71);
  EXPECT_EQ(t.shell.state.frame.messageText, "MAIN MENU");
  EXPECT_EQ(t.shell.state.activePage, 1);
}

TEST_F(OperatorErrorTrapTest, OnTheDosScreenTheReportIsConsoleLines) {
  t.shell.state.activePage = 0;
  t.shell.state.visiblePage = 0;
  ApplyPages(t.shell);
  t.shell.state.frame.consoleRow = 2;
  t.test.keyboard().Type("3");
  trap.Report(RunError(71), 60070);
  EXPECT_EQ(t.test.Row(0, 4).substr(0, 31), "BAS001 - ERROR 71 IN LINE 60070");
  EXPECT_EQ(t.test.Row(0, 5).substr(0, 43), "RECOVERY OPTIONS - 1=Ignore 2=Retry 3=Abort");
}

TEST_F(OperatorErrorTrapTest, StepsRetryIgnoreOrAbandonTheRun) {
  int attempts = 0;
  auto failTwice = [&] {
    if (++attempts <= 2) throw RunError(70);
  };
  // Two failures use up the two answers and the third attempt succeeds, so Step returns with
  // attempts at 3.
  t.test.keyboard().Type("22");
  trap.Step(41200, failTwice);
  EXPECT_EQ(attempts, 3);

  t.test.keyboard().Type("1");
  EXPECT_NO_THROW(trap.Step(41200, [] { throw RunError(70); }));  // Ignore goes on after it

  t.test.keyboard().Type("3");
  EXPECT_THROW(trap.Step(41200, [] { throw RunError(70); }), AbortRun);
}

TEST(AbortRun, ResumesAtTheDispatchWithTheSingleJobExit) {
  testing_machine::TestShell t;
  t.shell.state.jobCount = 5;
  // Slot 1 holds the first job. Aborting drops the five queued jobs by leaving a queue of one,
  // whose command is EXIT.
  t.shell.state.jobQueue[1] = {"A:\\PAY.EXE", "PAYDISK"};
  EXPECT_EQ(AbortRun{}.Resume(t.shell), state::ScreenId::kDispatch);
  EXPECT_EQ(t.shell.state.jobCount, 1);
  EXPECT_EQ(t.shell.state.jobQueue[1].command, "EXIT");
}

TEST(DriveFailures, AreRunTimeFailureNumbers) {
  using pc::DriveError;
  // Device code 4 shares 72 with the general failure, and file and path not found share 53, so the
  // number alone does not tell which of them happened.
  const std::pair<DriveError, int> cases[] = {
      {DriveError::Device(pc::kWriteProtected), 70},
      {DriveError::Device(pc::kDriveNotReady), 71},
      {DriveError::Device(pc::kGeneralFailure), 72},
      {DriveError::Device(4), 72},
      {DriveError::DiskFull(), 61},
      {DriveError::Dos(pc::kFileNotFound), 53},
      {DriveError::Dos(pc::kPathNotFound), 53},
      {DriveError::Dos(pc::kInvalidDrive), 68},
      {DriveError::Dos(pc::kTooManyOpenFiles), 67},
  };
  for (const auto& [error, number] : cases) {
    EXPECT_EQ(dos::RunErrorNumber(error), number) << error.ResultCode();
  }
}

}  // namespace
}  // namespace ui
