// Host programs: found on the drives and along PATH, started with their arguments in the
// current directory, their exit status as ERRORLEVEL, their signals answered.
#include <gtest/gtest.h>

#include "command/processor_fixture.hpp"
#include "command/program_search.hpp"

namespace testing_machine {
namespace {

using HostProgramTest = ProcessorTest;

TEST_F(HostProgramTest, LookupTriesComExeBatInEachDirectoryThenAlongPath) {
  for (const char* file : {"TOOL.BAT", "NOTES.TXT"}) MakeFile(kC, file, "");
  for (const char* file : {"UTIL/TOOL.COM", "UTIL/RUN.EXE", "UTIL/RUN.COM", "UTIL/ONLY.BAT"}) {
    MakeFile(kC, file, "");
  }
  MakeFile(kA, "PROG.EXE", "");
  struct Case {
    const char* name;
    const char* found;  // "" for none
  } cases[] = {
      {"TOOL", "C:\\TOOL.BAT"},  // the current directory before PATH
      {"run", "C:\\UTIL\\RUN.COM"},
      {"RUN.EXE", "C:\\UTIL\\RUN.EXE"},
      {"ONLY", "C:\\UTIL\\ONLY.BAT"},
      {"\\UTIL\\RUN", "C:\\UTIL\\RUN.COM"},
      {"\\DARO\\RUN", ""},  // a directory given: only there
      {"PROG", "A:\\PROG.EXE"},
      {"A:PROG", "A:\\PROG.EXE"},
      {"C:PROG", ""},  // a drive given: only there
      {"NOTES.TXT", ""},
      {"NOTES", ""},
      {"R*N", ""},
      {"Q:RUN", ""},
  };
  for (const Case& c : cases) {
    auto found = command::FindCommandFile(machine_.machine().drives, state_.environment, c.name);
    EXPECT_EQ(found ? found->DosName() : "", c.found) << c.name;
  }
}

TEST_F(HostProgramTest, AProgramGetsItsWordsTheEnvironmentAndTheCurrentDirectory) {
  MakeScript(kA, "SHOW.COM",
             "printf '%s|' \"$#\" \"$1\" \"$2\" \"$(pwd)\" \"$COMSPEC\" "
             "\"$DARO_DOS_PATH\" > OUT.TXT");
  std::filesystem::create_directories(Host(kC, "WORK"));
  ASSERT_FALSE(machine_.machine().drives.ChangeDirectory(kC, "\\WORK"));
  EXPECT_EQ(Run("SHOW  2,C:,,\\DARO\\,DARO.EXE\t/R"), "");
  std::string work = std::filesystem::canonical(Host(kC, "WORK")).string();
  EXPECT_EQ(Content(kC, "WORK/OUT.TXT"),
            "2|2,C:,,\\DARO\\,DARO.EXE|/R|" + work + "|C:\\COMMAND.COM|C:\\UTIL;A:\\|");
}

TEST_F(HostProgramTest, TheExitStatusIsTheErrorLevel) {
  MakeScript(kC, "UTIL/LEVEL.EXE", "exit \"$1\"");
  MakeFile(kC, "T.BAT",
           "@ECHO OFF\r\nLEVEL %1\r\nIF ERRORLEVEL 3 GOTO THREE\r\nECHO below three\r\nGOTO END\r\n"
           ":THREE\r\nECHO three or more\r\n:END\r\n");
  EXPECT_EQ(Run("T 2"), "below three\r\n");
  EXPECT_EQ(state_.errorLevel, 2);
  EXPECT_EQ(Run("T 3"), "three or more\r\n");
  EXPECT_EQ(Run("T 0"), "below three\r\n");
  EXPECT_EQ(state_.errorLevel, 0);
}

// What the shell does to JOBQ.BAT: the program started by a line rewrites the batch file, and
// the processor reads on at the byte offset behind that line, now in the new text.
TEST_F(HostProgramTest, ABatchFileRewrittenByItsProgramGoesOnAtTheSameOffset) {
  const std::string head = "@ECHO OFF\r\nECHO first\r\nREWRITE\r\n";
  MakeFile(kC, "JOB.BAT", head + "ECHO old tail\r\n");
  std::string newText = "@ECHO OFF\r\nECHO again\r\nREWRITE\r\n:JOB01\r\nECHO new tail\r\n";
  ASSERT_EQ(newText.find(":JOB01"), head.size());
  MakeScript(kC, "REWRITE.EXE",
             "printf '" + std::string("@ECHO OFF\\r\\nECHO again\\r\\n") +
                 "REWRITE\\r\\n:JOB01\\r\\nECHO new tail\\r\\n' > JOB.BAT");
  EXPECT_EQ(Run("JOB"), "first\r\nnew tail\r\n");
  EXPECT_EQ(Content(kC, "JOB.BAT"), newText);
}

TEST_F(HostProgramTest, CtrlCThatEndedAProgramOffersToEndTheBatch) {
  MakeScript(kC, "INTR.EXE", "kill -INT $$");
  MakeFile(kC, "T.BAT", "@ECHO OFF\r\nINTR\r\nECHO after\r\n");
  console_.keys = "n";
  EXPECT_EQ(Run("T"), "\r\nTerminate batch job (Y/N)? N\r\nafter\r\n");
  EXPECT_EQ(state_.errorLevel, 128 + SIGINT);
  console_.keys = "Y";
  EXPECT_EQ(Run("T"), "\r\nTerminate batch job (Y/N)? Y\r\n");
  EXPECT_EQ(Run("INTR"), "");  // typed, there is no batch to end
}

TEST_F(HostProgramTest, AFileTheHostCannotRunIsRefused) {
  MakeFile(kC, "DOSPROG.COM", "\xB4\x4C\xCD\x21");
  EXPECT_EQ(Run("DOSPROG"), "Cannot execute C:\\DOSPROG.COM\r\n");
  std::filesystem::permissions(Host(kC, "DOSPROG.COM"), std::filesystem::perms::owner_all);
  EXPECT_EQ(Run("DOSPROG"), "Cannot execute C:\\DOSPROG.COM\r\n");
}

TEST_F(HostProgramTest, OutputAndInputRedirection) {
  MakeScript(kC, "READER.EXE", "read line; echo \"got $line\"");
  MakeFile(kC, "IN.TXT", "x\n");
  EXPECT_EQ(Run("ECHO one > OUT.TXT"), "");
  EXPECT_EQ(Run("ECHO two>>OUT.TXT"), "");
  EXPECT_EQ(Content(kC, "OUT.TXT"), "one \r\ntwo\r\n");  // the blank before > is text
  EXPECT_EQ(Run("READER < IN.TXT > OUT.TXT"), "");
  EXPECT_EQ(Content(kC, "OUT.TXT"), "got x\n");
  EXPECT_EQ(Run("ECHO gone > NUL"), "");
  EXPECT_EQ(Run("READER < NONE.TXT"), "File not found\r\n");
  EXPECT_EQ(Run("ECHO x > Q:OUT.TXT"), "File creation error\r\n");
  EXPECT_EQ(Run("ECHO a | READER"), "Pipes (|) are not supported\r\n");
}

}  // namespace
}  // namespace testing_machine
