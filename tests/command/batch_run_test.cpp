// Batch files as the command processor runs them: line by line, with the batch commands.
#include <gtest/gtest.h>

#include "command/processor_fixture.hpp"

namespace testing_machine {
namespace {

using BatchRunTest = ProcessorTest;

// Runs one batch text per case as T.BAT and compares the whole output. GOTO compares the first
// eight characters, so LONGLABEX and LONGLABEL both count as LONGLABE. A batch file started from
// another does not return to it, which is why "not back" is missing from the output.
TEST_F(BatchRunTest, BatchCommandsGiveWhatDosShows) {
  struct Case {
    const char* name;
    std::string batch;
    // A comma separates parameters as a blank does: "t a,b" gives t, a and b for %0 to %2, and
    // after SHIFT %0 is a and %1 is b.
    const char* line;  // what starts it
    // With echo on, a shown line comes after an empty line and the prompt, so "ECHO hi" gives
    // "\r\nC>ECHO hi\r\n" before its own "hi"; a label is not shown.
    std::string output;
  } cases[] = {
      {"goto skips to the label, any case",
       "@ECHO OFF\r\nGOTO later\r\nECHO skipped\r\n:LATER\r\nECHO here\r\n", "T", "here\r\n"},
      {"labels count eight characters",
       "@ECHO OFF\r\nGOTO LONGLABEX\r\nECHO skipped\r\n:LONGLABEL\r\nECHO here\r\n", "T",
       "here\r\n"},
      {"a missing label ends the batch", "@ECHO OFF\r\nGOTO NOWHERE\r\nECHO after\r\n", "T",
       "Label not found\r\n"},
      {"parameters, variables and shift",
       "@ECHO OFF\r\nECHO %0 %1 %2 %COMSPEC% 100%%\r\nSHIFT\r\nECHO %0 %1\r\n", "t a,b",
       "t a b C:\\COMMAND.COM 100%\r\na b\r\n"},
      {"a LF inside a line is a line break", "@ECHO OFF\r\nECHO \nLoading X\r\n", "T",
       "\nLoading X\r\n"},
      {"a file with LF only", "@ECHO OFF\nECHO one\nECHO two\n", "T", "one\r\ntwo\r\n"},
      {"Ctrl+Z ends the file",
       "@ECHO OFF\r\nECHO one\r\n\x1A"
       "ECHO two\r\n",
       "T", "one\r\n"},
      {"echo alone, echo dot, echo on",
       "@ECHO OFF\r\nECHO\r\nECHO.\r\nECHO  two  blanks\r\nECHO ON\r\nECHO\r\n", "T",
       "ECHO is off\r\n\r\ntwo  blanks\r\n\r\nC>ECHO\r\nECHO is on\r\n"},
      {"with echo on each line shows with the prompt, @ lines do not",
       "ECHO hi\r\n@ECHO quiet\r\nREM a | b > c\r\n:LABEL\r\n", "T",
       "\r\nC>ECHO hi\r\nhi\r\nquiet\r\n\r\nC>REM a | b > c\r\n"},
      {"if runs its command",
       "@ECHO OFF\r\nIF NOT EXIST NONE.TXT ECHO none\r\nIF EXIST T.BAT ECHO self\r\n"
       "IF EXIST *.BAT ECHO some\r\nIF EXIST *.XYZ ECHO never\r\n"
       "IF %1==x ECHO x given\r\nIF ERRORLEVEL 1 ECHO never\r\nIF ERRORLEVEL\r\n",
       "T x", "none\r\nself\r\nsome\r\nx given\r\nSyntax error\r\n"},
      {"a batch file named in a batch file takes its place",
       "@ECHO OFF\r\nSECOND x\r\nECHO not back\r\n", "T", "in second x\r\n"},
      {"an unknown command", "@ECHO OFF\r\nNOSUCH\r\nECHO next\r\n", "T",
       "Bad command or file name\r\nnext\r\n"},
      {"exit ends everything", "@ECHO OFF\r\nEXIT\r\nECHO after\r\n", "T", ""},
  };
  MakeFile(kC, "SECOND.BAT", "ECHO in second %1\r\n");
  for (const Case& c : cases) {
    MakeFile(kC, "T.BAT", c.batch);
    // Both flags live in state_ across runs, so they are set again lest one case's EXIT or echo
    // setting reach the next.
    state_.echo = true;
    state_.exitRequested = false;
    EXPECT_EQ(Run(c.line), c.output) << c.name;
  }
}

TEST_F(BatchRunTest, EchoIsOnAgainAfterTheBatchFile) {
  MakeFile(kC, "T.BAT", "ECHO OFF\r\n");
  Run("T");
  EXPECT_TRUE(state_.echo);
}

TEST_F(BatchRunTest, DriveChangesAndAMissingDrive) {
  // A: succeeds and Q: fails, so the current drive stays A, also after the batch has ended.
  MakeFile(kC, "T.BAT", "@ECHO OFF\r\nA:\r\nQ:\r\n");
  EXPECT_EQ(Run("T"), "Invalid drive specification\r\n");
  EXPECT_EQ(machine_.machine().drives.CurrentDrive(), kA);
}

TEST_F(BatchRunTest, PauseWaitsForAKeyAndCtrlCOffersToEndTheBatch) {
  MakeFile(kC, "T.BAT", "@ECHO OFF\r\nPAUSE\r\nECHO one\r\nPAUSE\r\nECHO two\r\n");
  // The x ends the first PAUSE, Ctrl+C (\x03) at the second brings the question, and n lets the
  // batch go on with ECHO two.
  console_.keys = "x\x03n";
  EXPECT_EQ(Run("T"),
            "Strike a key when ready . . . \r\none\r\n"
            "Strike a key when ready . . . \r\nTerminate batch job (Y/N)? N\r\ntwo\r\n");
  console_.keys = "x\x03zy";  // keys other than Y and N are not an answer
  EXPECT_EQ(Run("T"),
            "Strike a key when ready . . . \r\none\r\n"
            "Strike a key when ready . . . \r\nTerminate batch job (Y/N)? Y\r\n");
}

TEST_F(BatchRunTest, ABatchFileThatIsGoneEndsWithAMessage) {
  std::filesystem::path batch = MakeFile(kC, "T.BAT", "@ECHO OFF\r\nGONE\r\nECHO after\r\n");
  // The program deletes the batch file on the host while the batch is running, so the line after
  // it can no longer be read.
  MakeScript(kC, "GONE.COM", "rm '" + batch.string() + "'");
  EXPECT_EQ(Run("T"), "Batch file missing\r\n");
}

TEST_F(BatchRunTest, InteractiveLinesUntilExitWithThePrompt) {
  state_.environment.Set("PROMPT", "$p$g");
  console_.lines = {"ECHO hi", "", "EXIT", "ECHO never"};
  processor_.Interactive();
  // A command's output is followed by an empty line before the next prompt, an empty input line by
  // the prompt at once; EXIT adds the last line break.
  EXPECT_EQ(console_.output, "C:\\>hi\r\n\r\nC:\\>C:\\>\r\n");
  // The line after EXIT must stay unread.
  EXPECT_EQ(console_.lines.size(), 1u);
  console_.output.clear();
  console_.lines = {};
  state_.exitRequested = false;
  processor_.Interactive();  // the end of input ends it too
  EXPECT_EQ(console_.output, "C:\\>\r\n");
}

}  // namespace
}  // namespace testing_machine
