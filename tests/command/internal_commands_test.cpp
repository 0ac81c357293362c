/*
 * Runs internal commands through the fixture and compares the exact console text, then the host
 * files or the fields of state_ behind it. The suite names are aliases of one fixture, and each
 * test gets a fresh machine, console and state. Tables called steps replay one session, so their
 * rows depend on the rows before them. Commands that ask a question take the answer from
 * console_.lines, which has to be filled before the call.
 */
#include "command/internal_commands.hpp"

#include "command/internal_command_fixture.hpp"

namespace testing_machine {
namespace {

TEST(InternalCommandNamesTest, OnlyTheProcessorsOwnCommandsInAnyCase) {
  for (const char* name : {"DIR", "dir",    "Copy", "CHDIR", "cd",     "MD",   "RMDIR", "ERASE",
                           "REN", "rename", "SET",  "PATH",  "PROMPT", "DATE", "TIME",  "TYPE",
                           "VER", "VOL",    "CTTY", "BREAK", "VERIFY", "CLS",  "FOR"}) {
    EXPECT_TRUE(command::IsInternalCommand(name)) << name;
  }
  // The batch statements are the processor core's, the rest are programs.
  for (const char* name :
       {"ECHO", "PAUSE", "REM", "GOTO", "IF", "SHIFT", "KIPA", "FORMAT", "DIRX", "", "C:"}) {
    EXPECT_FALSE(command::IsInternalCommand(name)) << name;
  }
}

using DirectoryCommandTest = InternalCommandTest;

TEST_F(DirectoryCommandTest, ChangeMakeAndRemoveDirectories) {
  struct Step {
    const char* name;
    const char* tail;
    const char* output;
  } steps[] = {
      {"CD", "", "C:\\\r\n"},
      {"MD", " \\queue", ""},
      {"MKDIR", " QUEUE\\OLD", ""},
      {"CD", "\\QUEUE", ""},
      {"CHDIR", "", "C:\\QUEUE\r\n"},
      {"CD", " OLD", ""},
      {"CD", "..", ""},
      {"CD", " C:", "C:\\QUEUE\r\n"},
      {"CD", " A:", "A:\\\r\n"},
      {"CD", " NOWHERE", "Invalid directory\r\n"},
      {"CD", " Q:\\", "Invalid drive specification\r\n"},
      {"MD", " OLD", "Unable to create directory\r\n"},
      {"MD", " BAD*", "Unable to create directory\r\n"},
      {"MD", " \\NO\\NEW", "Unable to create directory\r\n"},
      {"MD", "", "Required parameter missing\r\n"},
      {"RD", " .", "Invalid path, not directory, or directory not empty\r\n"},  // current
      {"RD", " \\", "Invalid path, not directory, or directory not empty\r\n"},
      {"RD", " \\QUEUE", "Invalid path, not directory, or directory not empty\r\n"},  // current
      {"RD", " NOWHERE", "Invalid path, not directory, or directory not empty\r\n"},
      {"RMDIR", " OLD", ""},
      {"CD", "\\", ""},
      {"RD", " QUEUE", ""},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Run(step.name, step.tail), step.output) << step.name << step.tail;
  }
  EXPECT_FALSE(Exists(kC, "QUEUE"));

  std::filesystem::create_directories(Host(kC, "FULL"));
  MakeFile(kC, "FULL/.hidden");  // a host file DOS does not see still keeps it
  EXPECT_EQ(Run("RD", " FULL"), "Invalid path, not directory, or directory not empty\r\n");
  EXPECT_TRUE(Exists(kC, "FULL/.hidden"));
}

TEST_F(DirectoryCommandTest, NewDirectoriesAreUpperCaseAndAProtectedMediumIsLeftAlone) {
  EXPECT_EQ(Run("MD", " A:data"), "");
  EXPECT_TRUE(std::filesystem::is_directory(Host(kA, "DATA")));
  // DATA has to be made before the drive is protected. RD then has a valid, empty directory to
  // remove, and the protection is the only reason left to refuse.
  Protect(kA);
  EXPECT_EQ(Run("MD", " A:\\NEW"), "Write protect error writing drive A\r\n");
  EXPECT_EQ(Run("RD", " A:\\DATA"), "Write protect error writing drive A\r\n");
  EXPECT_TRUE(Exists(kA, "DATA"));
  EXPECT_FALSE(Exists(kA, "NEW"));
}

using DeleteCommandTest = InternalCommandTest;

TEST_F(DeleteCommandTest, DeletesMatchingFilesAndAsksBeforeAllOfThem) {
  for (const char* name : {"A.TXT", "B.TXT", "C.DOC", "D/E.TXT"}) MakeFile(kC, name);
  // The pattern matches A.TXT and B.TXT in the current directory only; E.TXT lies in D and is not
  // reached.
  EXPECT_EQ(Run("DEL", " ?.TXT"), "");
  EXPECT_FALSE(Exists(kC, "A.TXT"));
  EXPECT_FALSE(Exists(kC, "B.TXT"));
  EXPECT_TRUE(Exists(kC, "D/E.TXT"));

  // An answer that is neither yes nor no is asked again, so two lines are consumed and the
  // question appears twice. The n then keeps C.DOC.
  console_.lines = {"maybe", "n"};
  EXPECT_EQ(Run("ERASE", " *.*"), "Are you sure (Y/N)?\r\nAre you sure (Y/N)?\r\n");
  EXPECT_TRUE(Exists(kC, "C.DOC"));
  console_.lines = {};  // no answer is no
  Run("DEL", " \\D");
  EXPECT_TRUE(Exists(kC, "D/E.TXT"));
  console_.lines = {"y"};
  EXPECT_EQ(Run("DEL", " \\D"), "Are you sure (Y/N)?\r\n");  // a directory means all its files
  EXPECT_FALSE(Exists(kC, "D/E.TXT"));
  EXPECT_TRUE(Exists(kC, "D"));
}

TEST_F(DeleteCommandTest, FailuresLeaveTheFilesAlone) {
  MakeFile(kA, "KEEP.TXT");
  auto locked = MakeFile(kC, "LOCKED.TXT");
  // On a POSIX host, deleting a file needs write permission on its directory, not on the file. The
  // Access denied expected below therefore depends on DEL heeding the file's own mode, while
  // Protect takes the bit from the drive's directory and gives the write protect message.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  struct Case {
    const char* tail;
    const char* output;
  } cases[] = {
      {" NONE.TXT", "File not found\r\n"},    {" \\NODIR\\X.TXT", "File not found\r\n"},
      {" LOCKED.TXT", "Access denied\r\n"},   {" Q:X", "Invalid drive specification\r\n"},
      {"", "Required parameter missing\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run("DEL", c.tail), c.output) << c.tail;
  EXPECT_TRUE(Exists(kC, "LOCKED.TXT"));

  Protect(kA);
  EXPECT_EQ(Run("DEL", " A:KEEP.TXT"), "Write protect error writing drive A\r\n");
  EXPECT_TRUE(Exists(kA, "KEEP.TXT"));
}

using RenameCommandTest = InternalCommandTest;

TEST_F(RenameCommandTest, RenamesWithWildcardsAsDosDoes) {
  struct Case {
    const char* from;
    const char* tail;
    const char* to;
  } cases[] = {
      {"LETTER.TXT", " LETTER.TXT NOTE.DOC", "NOTE.DOC"},
      {"LETTER.TXT", " letter.txt *.BAK", "LETTER.BAK"},
      {"LETTER.TXT", " LETTER.TXT ??X*", "LEXTER"},
      {"LETTER.TXT", " *.TXT *.", "LETTER"},
      {"SUB/LETTER.TXT", " SUB\\LETTER.TXT NEW.TXT", "SUB/NEW.TXT"},
  };
  for (const Case& c : cases) {
    // Drive B is emptied for each case so that no file left by an earlier one can match a wildcard
    // or occupy the new name.
    std::filesystem::remove_all(Host(kB));
    std::filesystem::create_directories(Host(kB));
    MakeFile(kB, c.from, "content");
    // The names in the tails carry no drive, so they resolve on B only once it is current.
    state_.drives.SetCurrentDrive(kB);
    EXPECT_EQ(Run("REN", c.tail), "") << c.tail;
    EXPECT_EQ(Content(kB, c.to), "content") << c.tail;
    EXPECT_FALSE(Exists(kB, c.from)) << c.tail;
  }
}

// The wildcard row takes effect in part: A.TXT becomes X.TXT, then B.TXT finds that name taken and
// the command reports it. The first rename is not undone, which is why X.TXT holds "a" at the end.
// The rows that name A.TXT must come earlier, or they would be refused because the file is missing
// and not because the target is taken.
TEST_F(RenameCommandTest, ATakenOrMissingNameIsRefused) {
  MakeFile(kC, "A.TXT", "a");
  MakeFile(kC, "B.TXT", "b");
  struct Case {
    const char* tail;
    const char* output;
  } cases[] = {
      {" A.TXT B.TXT", "Duplicate file name or File not found\r\n"},
      {" A.TXT a.txt", "Duplicate file name or File not found\r\n"},
      {" NONE.TXT C.TXT", "Duplicate file name or File not found\r\n"},
      {" *.TXT X.TXT", "Duplicate file name or File not found\r\n"},  // the second is taken
      {" B.TXT \\SUB\\C.TXT", "Invalid parameter\r\n"},
      {" B.TXT", "Invalid number of parameters\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run("RENAME", c.tail), c.output) << c.tail;
  EXPECT_EQ(Content(kC, "X.TXT"), "a");
  EXPECT_EQ(Content(kC, "B.TXT"), "b");

  MakeFile(kA, "OLD.TXT");
  Protect(kA);
  EXPECT_EQ(Run("REN", " A:OLD.TXT NEW.TXT"), "Write protect error writing drive A\r\n");
  EXPECT_TRUE(Exists(kA, "OLD.TXT"));
}

using TypeCommandTest = InternalCommandTest;

TEST_F(TypeCommandTest, ShowsTheBytesUpToCtrlZ) {
  // The literal is split after \x1a because a hex escape takes every hex digit that follows, and
  // the a of "after" is one. The high bytes must come out unconverted.
  MakeFile(kA, "MENU.TXT",
           "\xc9\xcd\xbb line\r\nnext\nend\x1a"
           "after");
  EXPECT_EQ(Run("TYPE", " a:menu.txt"), "\xc9\xcd\xbb line\r\nnext\nend");
  std::filesystem::create_directories(Host(kC, "DIR"));
  struct Case {
    const char* tail;
    const char* output;
  } cases[] = {
      {" NONE.TXT", "File not found\r\n"},    {" \\NODIR\\X", "File not found\r\n"},
      {" A:*.TXT", "File not found\r\n"},     {" DIR", "Access denied\r\n"},
      {"", "Required parameter missing\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run("TYPE", c.tail), c.output) << c.tail;
}

using EnvironmentCommandTest = InternalCommandTest;

// All rows work on one environment. SET upper-cases the name but keeps the value as typed, while
// PATH upper-cases its value as well. An empty value after the equals sign removes a variable, as
// do PATH with a lone semicolon and PROMPT with no argument. The listings follow the order in
// which the variables were set.
TEST_F(EnvironmentCommandTest, SetPathAndPromptChangeTheEnvironment) {
  struct Step {
    const char* name;
    const char* tail;
    const char* output;
  } steps[] = {
      {"SET", " comspec=C:\\COMMAND.COM", ""},
      {"SET", " Jspec=c:\\queue\\jobq.bat", ""},
      {"SET", "", "COMSPEC=C:\\COMMAND.COM\r\nJSPEC=c:\\queue\\jobq.bat\r\n"},
      {"SET", " JSPEC=", ""},
      {"SET", " NOVALUE", "Syntax error\r\n"},
      {"SET", " =x", "Syntax error\r\n"},
      {"PATH", "", "No Path\r\n"},
      {"PATH", " c:\\dos;A:\\", ""},
      {"PATH", "", "PATH=C:\\DOS;A:\\\r\n"},
      {"PATH", "=C:\\UTIL", ""},
      {"PATH", "", "PATH=C:\\UTIL\r\n"},
      {"PATH", " ;", ""},
      {"PATH", "", "No Path\r\n"},
      {"PROMPT", " $p$g", ""},
      {"SET", "", "COMSPEC=C:\\COMMAND.COM\r\nPROMPT=$p$g\r\n"},
      {"PROMPT", "", ""},
      {"SET", "", "COMSPEC=C:\\COMMAND.COM\r\n"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Run(step.name, step.tail), step.output) << step.name << step.tail;
  }
}

using StatusCommandTest = InternalCommandTest;

TEST_F(StatusCommandTest, SwitchesShowAndSet) {
  struct Step {
    const char* name;
    const char* tail;
    const char* output;
  } steps[] = {
      {"BREAK", "", "BREAK is off\r\n"},
      {"BREAK", " on", ""},
      {"BREAK", "", "BREAK is on\r\n"},
      {"BREAK", " maybe", "Must specify ON or OFF\r\n"},
      {"VERIFY", " ON", ""},
      {"VERIFY", "", "VERIFY is on\r\n"},
      {"VERIFY", " off", ""},
      {"VERIFY", "", "VERIFY is off\r\n"},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(Run(step.name, step.tail), step.output) << step.name << step.tail;
  }
  // BREAK was last set to on, so this also shows that the refused argument "maybe" left the switch
  // as it was.
  EXPECT_TRUE(state_.breakChecking);
  EXPECT_FALSE(state_.verify);
}

TEST_F(StatusCommandTest, VolumeVersionScreenAndConsole) {
  EXPECT_EQ(Run("VOL"), "\r\n Volume in drive C is HARDDISK\r\n");
  EXPECT_EQ(Run("VOL", " a:"), "\r\n Volume in drive A is PAYDISK\r\n");
  EXPECT_EQ(Run("VOL", " B:"), "\r\n Volume in drive B has no label\r\n");
  EXPECT_EQ(Run("VOL", " Q:"), "Invalid drive specification\r\n");
  // Mounting nothing empties the drive but keeps it known, so VOL answers not ready and not
  // invalid drive.
  state_.drives.Mount(kA, std::nullopt);
  EXPECT_EQ(Run("VOL", " A:"), "Not ready error reading drive A\r\n");

  EXPECT_EQ(Run("VER"), "\r\nDARO command processor version 3.00\r\n\r\n");
  EXPECT_EQ(Run("CLS"), "<CLS>");
  EXPECT_EQ(Run("CTTY", " AUX"), "The console cannot be moved to another device here\r\n");
}

TEST_F(StatusCommandTest, DateAndTimeAreShownAndKeptAsTheHostClockHasThem) {
  // 5070 ms are 5 seconds and 7 hundredths; the single-digit hour is padded with a blank in the
  // output.
  machine_.clock().Advance(std::chrono::milliseconds(5070));  // 9:30:05.07 on Tue 22 Dec 2026
  // An empty line is an answer that keeps the date, unlike an empty list, which holds no answer.
  console_.lines = {""};
  EXPECT_EQ(Run("DATE"), "Current date is Tue 12-22-2026\r\nEnter new date (mm-dd-yy): \r\n");
  console_.lines = {""};
  EXPECT_EQ(Run("TIME"), "Current time is  9:30:05.07\r\nEnter new time: \r\n");
  console_.lines = {"1-1-90"};
  EXPECT_EQ(Run("DATE"),
            "Current date is Tue 12-22-2026\r\nEnter new date (mm-dd-yy): \r\n"
            "The date comes from the host's clock and cannot be changed here\r\n");
  // With the time given as an argument there is no question, so no line is needed in the console.
  EXPECT_EQ(Run("TIME", " 12:00"),
            "The time comes from the host's clock and cannot be changed here\r\n");
  EXPECT_EQ(machine_.clock().Now().hour, 9);
}

}  // namespace
}  // namespace testing_machine
