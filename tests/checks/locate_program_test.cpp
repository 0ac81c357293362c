/*
 * Checks how LocateProgram builds a program's location from the environment strings named by a
 * key, such as EJSPEC and JSPEC for J. Each test replaces the simulated machine's environment,
 * makes the call, and looks at the returned parts, the volume ID left in the shell's working entry
 * or the errors reported. A missing location string ends in AbortRun, while a location that is
 * found but refused comes back as a result code after its message has been shown.
 */
#include "checks/locate_program.hpp"

#include <gtest/gtest.h>

#include "state/error_trap.hpp"
#include "support/test_shell.hpp"
#include "ui/operator_error_trap.hpp"
#include "ui/screen_frame.hpp"

namespace checks {

using state::SpecParts;

namespace {

class LocateProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { t.AttachArea(); }
  void SetEnvironment(std::vector<std::string> strings) {
    t.test.machine().environment = std::move(strings);
  }

  testing_machine::TestShell t;
};

TEST_F(LocateProgramTest, NeitherLocationVariableIsFailure200InItsOwnStep) {
  // JVOL is present to show that a volume string does not stand in for the missing location
  // string.
  SetEnvironment({"COMSPEC=C:\\COMMAND.COM", "JVOL=PAYDISK"});
  EXPECT_THROW(LocateProgram(t.shell, "J", "JOBQ.BAT"), state::AbortRun);
  ASSERT_EQ(t.trap.reports.size(), 1u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 200);
  EXPECT_GE(t.trap.reports[0].statementNumber, 24000);
  EXPECT_LE(t.trap.reports[0].statementNumber, 24040);
}

TEST_F(LocateProgramTest, TheReportNamesTheSecondVariableAndOffersOnlyAbort) {
  // The match is case-sensitive and runs up to the equal sign: EJSPECX has a letter too many, and
  // jspec is in small letters.
  SetEnvironment({"EJSPECX=C:\\QUEUE\\", "jspec=C:\\QUEUE\\"});  // neither is the name
  ui::OperatorErrorTrap trap;
  // This second shell shares the fixture's devices and area but has the operator's trap, so the
  // failure appears on the screen instead of in t.trap.reports.
  state::Shell shell{t.dos, t.video, t.keyboard, t.clock, t.sound, t.area, trap};
  trap.Install(shell);
  ui::ResetFieldSettings(shell.state);
  shell.state.activePage = shell.state.visiblePage = 1;
  ui::ApplyPages(shell);

  std::string report, options;
  // Queued ahead of the key, so that both lines are captured while the question is still on the
  // screen.
  t.test.keyboard().Then([&] {
    report = t.MessageLine();
    options = t.PromptLine();
  });
  t.test.keyboard().Type("3");
  EXPECT_THROW(LocateProgram(shell, "J", "JOBQ.BAT"), state::AbortRun);
  EXPECT_EQ(report, "ASM001 - ENVIRONMENT STRING 'JSPEC=' NOT FOUND");
  EXPECT_EQ(options, "RECOVERY OPTIONS - 3=Abort");
}

TEST_F(LocateProgramTest, TheLocationIsCheckedAndItsVolumeReadOnlyForAVolumeCheckedDrive) {
  struct Case {
    std::vector<std::string> environment;
    const char* key;
    const char* suffix;
    int driveNumber;
    const char* directory;
    const char* name;
    const char* extension;
    const char* parameters;
    const char* volumeId;
  };
  const Case cases[] = {
      // C: has no volume check, so COMVOL is not read.
      {{"COMVOL=HARDDISK", "COMSPEC=C:\\COMMAND.COM"},
       "COM",
       "",
       3,
       "\\",
       "COMMAND",
       ".COM",
       "",
       ""},
      {{"COMSPEC=C:\\COMMAND.COM", "ECOMSPEC=B:\\DOS\\COMMAND.COM"},
       "COM",
       "",
       2,
       "\\DOS\\",
       "COMMAND",
       ".COM",
       "",
       ""},
      {{"EMSPEC=A:\\UTIL\\", "MVOL=PAYDISK"},
       "M",
       "TELO.EXE 9",
       1,
       "\\UTIL\\",
       "TELO",
       ".EXE",
       " 9",
       "PAYDISK"},
      {{"JSPEC=A:\\QUEUE\\"}, "J", "JOBQ.BAT", 1, "\\QUEUE\\", "JOBQ", ".BAT", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.back());
    SetEnvironment(c.environment);
    // A leftover value proves that the call clears the field: the J case has no JVOL, and its ID
    // must come out empty, not OLD.
    t.shell.workingEntry.volumeId = "OLD";
    SpecParts parts = LocateProgram(t.shell, c.key, c.suffix);
    ASSERT_EQ(parts.resultCode, 0);
    EXPECT_EQ(parts.driveNumber, c.driveNumber);
    EXPECT_EQ(parts.driveText, std::string(1, static_cast<char>('A' + c.driveNumber - 1)) + ":");
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.extension, c.extension);
    EXPECT_EQ(parts.parameters, c.parameters);
    EXPECT_EQ(t.shell.workingEntry.volumeId, c.volumeId);
  }
  EXPECT_TRUE(t.trap.reports.empty());
}

TEST_F(LocateProgramTest, ARefusedLocationIsShownAndReturned) {
  SetEnvironment({"COMSPEC=Q:\\COMMAND.COM"});
  ui::ResetFieldSettings(t.shell.state);
  t.shell.state.activePage = t.shell.state.visiblePage = 1;
  ui::ApplyPages(t.shell);
  std::string shown;
  t.test.keyboard().Then([&] { shown = t.MessageLine(); });
  t.test.keyboard().Type("\r");
  // The refusal is returned, not thrown, once Enter has answered the message.
  EXPECT_EQ(LocateProgram(t.shell, "COM", "").resultCode, 51);
  EXPECT_EQ(shown, "SYS051 - INVALID DRIVE SPECIFICATION");
}

}  // namespace
}  // namespace checks
