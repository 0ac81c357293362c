/*
 * Runs the job check against a test machine with typed answers and looks at what an operator and
 * the batch file would notice: the screen, the exit code, and the drive and directory left
 * current. The check makes sure that the right medium, directory and file are there, asking the
 * operator where something is missing. A program is left for the batch to run (kExitRunJob),
 * whereas batch files and BASIC programs are run by the check itself. Their ends are reported
 * through a callback, which the fixture collects in noted_.
 */
#include "loader/job_check.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "loader/mount.hpp"
#include "support/file_contents.hpp"
#include "support/scoped_environment.hpp"
#include "support/test_machine.hpp"

namespace loader {
namespace {

namespace fs = std::filesystem;

// Drive numbers count from A: as 1.
constexpr int kA = 1, kC = 3;

// The test machine's drives: A: a diskette drive holding PAYDISK, B: an empty-labelled
// diskette, C: a hard disk without volume checking.
class JobCheckTest : public ::testing::Test {
 protected:
  // Runs the check of a loader line (split at blanks, as the command processor does) with
  // the operator's answers; what it shows goes to screen_.
  int Check(const std::string& line, const std::string& answers = "") {
    // Runs of blanks vanish here, so "X  Y" reaches the parser as two words and comes out with one
    // blank between them.
    std::vector<std::string> args;
    std::istringstream words(line);
    for (std::string word; words >> word;) args.push_back(word);
    // When the answers run out, the check sees the end of the input, as if the terminal had been
    // closed.
    std::istringstream in(answers);
    // Cleared for each run, so Shows() searches the output of the latest check alone.
    screen_.str("");
    OperatorConsole console{in, screen_, -1};
    // Environment lookups go to environment_ instead of the process, so COMSPEC and PATH are what
    // a test puts there. A name not in the map counts as unset.
    JobCheckContext context{machine_.config(),
                            machine_.machine().drives,
                            console,
                            [this](const std::string& name) -> std::optional<std::string> {
                              auto found = environment_.find(name);
                              if (found == environment_.end()) return std::nullopt;
                              return found->second;
                            },
                            [this](const pc::ProgramEnd& end) { noted_.push_back(end); },
                            {}};
    return CheckJob(ParseJobArguments(args), context);
  }
  bool Shows(const std::string& text) const {
    return screen_.str().find(text) != std::string::npos;
  }
  static void Write(const fs::path& file, const std::string& text,
                    fs::perms mode = fs::perms(0644)) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
    // The mode is set after writing; 0755 is what turns a script into a program that can be
    // started.
    fs::permissions(file, mode);
  }
  static std::string Read(const fs::path& file) { return testing_machine::FileContents(file); }
  // A diskette with a label and the file X.EXE.
  fs::path Diskette(const std::string& name, const std::string& label) {
    fs::path dir = machine_.root() / "diskettes" / name;
    Write(dir / "X.EXE", "");
    WriteMediumLabel(dir, label);
    // Canonical, because the tests compare this path with the medium's host directory and with
    // text on the screen; a symbolic link in the temporary path would otherwise make them differ.
    return fs::canonical(dir);
  }
  fs::path Drive(int drive) { return fs::canonical(machine_.DriveDirectory(drive)); }

  testing_machine::TestMachine machine_;
  std::map<std::string, std::string> environment_;
  std::ostringstream screen_;
  std::vector<pc::ProgramEnd> noted_;  // how the jobs run by the check ended
};

TEST_F(JobCheckTest, AWrongDisketteIsReplacedByTheDirectoryTheOperatorTypes) {
  fs::path stock = Diskette("stock", "STOCK");
  // The first answer is just Enter: the drive is looked at again, still holds PAYDISK, and the
  // question returns. The second answer puts the right diskette in.
  ASSERT_EQ(Check("2,A:,STOCK,\\,X.EXE", "\n" + stock.string() + "\n"), kExitRunJob)
      << screen_.str();
  std::string screen = screen_.str();
  // Position 0: nothing is shown before the question.
  EXPECT_EQ(screen.find("Insert diskette STOCK in drive A:"), 0u) << screen;
  // Searching from position 1 skips the first question and finds the second.
  EXPECT_NE(screen.find("Insert diskette STOCK", 1), std::string::npos) << "Enter looks again";
  // Broken at the last blank before column 80, so no word is cut in two.
  EXPECT_TRUE(Shows("type the name of a diskette or a directory to put\ninto drive A:")) << screen;
  EXPECT_TRUE(Shows("A: now holds " + stock.string() + ", labelled STOCK")) << screen;
  ASSERT_TRUE(machine_.dos().MediumIn(kA));
  EXPECT_EQ(machine_.dos().MediumIn(kA)->hostDirectory, stock);
  EXPECT_EQ(machine_.dos().CurrentDrive(), kA);
}

// Inside a session the drives are all an operator reaches: only media named in [media] go in.
TEST_F(JobCheckTest, InsideASessionTheMediumPromptTakesOnlyANamedMedium) {
  fs::path stock = Diskette("stock", "OTHER");  // the name in [media] is its label
  machine_.config().media["STOCK"] = stock;
  testing_machine::ScopedEnvironment environment;
  // The session mark is read from the process environment, not from environment_; the scoped
  // object puts it back afterwards.
  environment.Set("DARO_SESSION", "1");
  // A host path is refused although the directory exists and is the very one wanted; an unknown
  // name is refused too. The medium's name is then taken in small letters.
  ASSERT_EQ(Check("2,A:,STOCK,\\,X.EXE", stock.string() + "\nnosuch\nstock\n"), kExitRunJob)
      << screen_.str();
  EXPECT_TRUE(Shows("type the name of a diskette to put into drive A:")) << screen_.str();
  EXPECT_TRUE(Shows("'" + stock.string() + "' is none of them (STOCK)")) << screen_.str();
  EXPECT_TRUE(Shows("'nosuch' is none of them")) << screen_.str();
  EXPECT_TRUE(Shows("A: now holds " + stock.string() + ", labelled STOCK")) << screen_.str();
  ASSERT_TRUE(machine_.dos().MediumIn(kA));
  EXPECT_EQ(machine_.dos().MediumIn(kA)->hostDirectory, stock);
}

TEST_F(JobCheckTest, TheMediumPromptSkipsOrGoesBackToDaro) {
  Diskette("other", "OTHER");
  // Each entry holds the typed text, the exit code and a text the screen must show; an empty text
  // is found on any screen. The last entry does mount a diskette, but its label is OTHER rather
  // than STOCK, so the question comes back and D ends it.
  const std::tuple<std::string, int, std::string> answers[] = {
      {"S\n", kExitSkipJob, ""},
      {"d\n", kExitRestartDaro, ""},
      {"", kExitRestartDaro, ""},  // the end of the input
      {"/no/such/dir\ns\n", kExitSkipJob, "no such directory: /no/such/dir"},
      {(machine_.root() / "diskettes/other").string() + "\nD\n", kExitRestartDaro,
       "labelled OTHER"},
  };
  for (const auto& [typed, exitCode, shown] : answers) {
    SCOPED_TRACE(typed);
    EXPECT_EQ(Check("2,A:,STOCK,\\,X.EXE", typed), exitCode);
    EXPECT_TRUE(Shows(shown)) << screen_.str();
    // A job that is not run must not move the current drive, even after a diskette was changed.
    EXPECT_EQ(machine_.dos().CurrentDrive(), kC);
  }
}

TEST_F(JobCheckTest, AnEmptyDiskDriveAsksForADiskette) {
  machine_.machine().drives.Mount(kA, std::nullopt);
  // The line names no label, so any diskette would do and the question cannot name one.
  EXPECT_EQ(Check("2,A:,,\\,X.EXE", "S\n"), kExitSkipJob);
  EXPECT_TRUE(Shows("Insert a diskette in drive A:")) << screen_.str();
}

TEST_F(JobCheckTest, AHardDiskLabelIsCheckedOnlyWhenItsTableByteAsksForIt) {
  Write(Drive(kC) / "X.EXE", "");
  // A wrong label passes without a word, since C: is not checked for labels yet.
  EXPECT_EQ(Check("2,C:,OTHER,\\,X.EXE"), kExitRunJob);
  EXPECT_EQ(screen_.str(), "");
  // The configuration's drives are indexed from 0, the drive numbers from 1.
  machine_.config().drives[kC - 1]->tableByte = 0xF4;
  EXPECT_EQ(Check("2,C:,HARDDISK,\\,X.EXE"), kExitRunJob);
  // Enter looks at the disk again, finds the same label and asks once more; S then skips the job.
  EXPECT_EQ(Check("2,C:,OTHER,\\,X.EXE", "\nS\n"), kExitSkipJob);
  EXPECT_TRUE(Shows("Insert diskette OTHER in drive C:")) << screen_.str();
  EXPECT_FALSE(Shows("type a directory")) << "a fixed disk takes no other medium";
}

TEST_F(JobCheckTest, TheJobsDirectoryBecomesCurrentOnItsDriveAndThatDriveCurrent) {
  Write(Drive(kC) / "DARO" / "DARO.EXE", "");
  // Starting on A: makes the change to C: visible.
  ASSERT_TRUE(machine_.machine().drives.SetCurrentDrive(kA));
  // Small letters in the line find the directory and file in capitals, and the current directory
  // is recorded as DARO.
  EXPECT_EQ(Check("2,C:,,\\daro\\,daro.exe"), kExitRunJob) << screen_.str();
  EXPECT_EQ(machine_.dos().CurrentDrive(), kC);
  EXPECT_EQ(machine_.dos().CurrentDirectory(kC), "DARO");
  // Class 1 names no place, so the directory set by the previous job stays current.
  EXPECT_EQ(Check("1"), kExitRunJob);
  EXPECT_EQ(machine_.dos().CurrentDirectory(kC), "DARO");
}

TEST_F(JobCheckTest, AMissingDirectoryOrFileIsShownAndSkipsOrGoesBackToDaro) {
  Write(Drive(kC) / "DARO" / "DARO.EXE", "");
  // Enter at the question means skip, d goes back to DARO, and an answer such as x is asked again.
  // The end of the input counts as going back, yet the line for D: ends in a skip with no input at
  // all: for a drive that does not exist nothing is asked.
  const std::tuple<std::string, std::string, int, std::string> cases[] = {
      {"2,C:,,\\NONE\\,DARO.EXE", "\n", kExitSkipJob, "Directory \\NONE\\ not found on drive C:"},
      {"2,C:,,\\NONE\\,DARO.EXE", "d\n", kExitRestartDaro, "Directory \\NONE\\"},
      {"2,C:,,\\DARO\\,NONE.EXE", "x\nS\n", kExitSkipJob, "File NONE.EXE not found in C:\\DARO\\"},
      {"3,C:,,\\,DARO, X", "", kExitRestartDaro, "File DARO not found"},  // a directory
      {"2,D:,,\\,X.EXE", "", kExitSkipJob, "Drive D: does not exist"},
  };
  for (const auto& [line, typed, exitCode, shown] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(Check(line, typed), exitCode);
    EXPECT_TRUE(Shows(shown)) << screen_.str();
    EXPECT_EQ(machine_.dos().CurrentDrive(), kC);
    // The empty string is the root, where C: stood before; a failed check must not leave the job's
    // directory current.
    EXPECT_EQ(machine_.dos().CurrentDirectory(kC), "");
  }
}

// A fake command processor or interpreter: records its arguments, working directory and,
// given a file, the text of its first argument.
std::string Recorder(const fs::path& record) {
  // The braces send everything to one file: the arguments one to a line, then the working
  // directory, then the text of the first argument if that is a file. The record path stands in
  // single quotes, so it must not contain one.
  return "#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd; if [ -f \"$1\" ]; then cat \"$1\"; fi; } > '" +
         record.string() + "'\n";
}

TEST_F(JobCheckTest, ABatchFileRunsThroughTheCommandProcessorThatComspecNames) {
  fs::path record = machine_.root() / "record";
  Write(Drive(kC) / "COMMAND.COM", Recorder(record), fs::perms(0755));
  Write(Drive(2) / "JOBS" / "RUN.BAT", "ECHO X\r\n");
  environment_["COMSPEC"] = "C:\\COMMAND.COM";
  ASSERT_EQ(Check("3,B:,,\\JOBS\\,RUN.BAT, X  Y"), kExitRunJob) << screen_.str();
  // The command processor gets /C, the DOS name of the batch and each parameter as a separate
  // argument, and starts in the host directory behind B:\JOBS. /C is no file, so no text follows.
  EXPECT_EQ(Read(record), "/C\nB:\\JOBS\\RUN.BAT\nX\nY\n" + (Drive(2) / "JOBS").string() + "\n");
  EXPECT_EQ(machine_.dos().CurrentDrive(), 2);
  ASSERT_EQ(noted_.size(), 1u);
  EXPECT_EQ(noted_[0].exitStatus, 0);

  // The batch goes on whatever the job's end; the command processor learns it from the note.
  Write(Drive(kC) / "COMMAND.COM", "#!/bin/sh\nkill -TERM $$\n", fs::perms(0755));
  EXPECT_EQ(Check("3,B:,,\\JOBS\\,RUN.BAT,"), kExitRunJob);
  Write(Drive(kC) / "COMMAND.COM", "#!/bin/sh\nexit 3\n", fs::perms(0755));
  EXPECT_EQ(Check("3,B:,,\\JOBS\\,RUN.BAT,"), kExitRunJob);
  ASSERT_EQ(noted_.size(), 3u);
  EXPECT_EQ(noted_[1].signal, SIGTERM);
  EXPECT_EQ(noted_[2].exitStatus, 3);
  EXPECT_FALSE(noted_[2].signal);

  // Without the old record, the check at the end of this test can tell whether anything ran after
  // this point.
  fs::remove(record);
  // Three ways a job cannot start follow: the named processor is missing, COMSPEC is unset, and
  // the file exists but, with mode 0644, cannot be executed. Each must skip the job with its own
  // message.
  environment_["COMSPEC"] = "C:\\NONE.COM";
  EXPECT_EQ(Check("3,B:,,\\JOBS\\,RUN.BAT,"), kExitSkipJob);
  EXPECT_TRUE(Shows("Command processor C:\\NONE.COM not found")) << screen_.str();
  environment_.erase("COMSPEC");
  EXPECT_EQ(Check("3,B:,,\\JOBS\\,RUN.BAT,"), kExitSkipJob);
  EXPECT_TRUE(Shows("COMSPEC is not set")) << screen_.str();
  Write(Drive(kC) / "PLAIN.COM", "not a program");
  environment_["COMSPEC"] = "C:\\PLAIN.COM";
  EXPECT_EQ(Check("3,B:,,\\JOBS\\,RUN.BAT,"), kExitSkipJob);
  EXPECT_TRUE(Shows("cannot start")) << screen_.str();
  EXPECT_FALSE(fs::exists(record));
  EXPECT_EQ(noted_.size(), 3u) << "a job that did not run leaves no note";
}

TEST_F(JobCheckTest, ABasicProgramRunsUnderTheInterpreterAndEndsWithIt) {
  fs::path record = machine_.root() / "record";
  fs::path bin = machine_.root() / "bin";
  Write(bin / "fakebasic", Recorder(record), fs::perms(0755));
  machine_.config().basicInterpreter = "fakebasic";
  // The search has to go past a directory that does not exist.
  environment_["PATH"] = "/nonexistent:" + bin.string();
  Write(Drive(kC) / "BAS" / "CALC.BAS", "10 PRINT 1\n20 END\n");

  ASSERT_EQ(Check("4,C:,,\\BAS\\,CALC.BAS,"), kExitRunJob) << screen_.str();
  std::istringstream lines(Read(record));
  std::string copy, directory, rest;
  // The first recorded line is the interpreter's first argument, the host path of the copy. The
  // working directory follows at once, so empty parameters add no argument.
  std::getline(lines, copy);
  std::getline(lines, directory);
  // The record holds no NUL, so this reads the whole rest over its line ends.
  std::getline(lines, rest, '\0');
  EXPECT_EQ(fs::path(copy).filename(), "CALC.BAS");
  EXPECT_FALSE(fs::exists(copy)) << "the copy is removed after the run";
  EXPECT_EQ(directory, (Drive(kC) / "BAS").string());
  // The script read this from its argument while it ran, so the copy existed then and was already
  // rewritten.
  EXPECT_EQ(rest, "10 PRINT 1\n20 SYSTEM\nSYSTEM\n");
  EXPECT_EQ(Read(Drive(kC) / "BAS" / "CALC.BAS"), "10 PRINT 1\n20 END\n");

  environment_["PATH"] = "/nonexistent";
  // Class 5 runs under the same interpreter setting and so fails in the same way when it is not
  // found.
  EXPECT_EQ(Check("5,C:,,\\BAS\\,CALC.BAS,"), kExitSkipJob);
  EXPECT_TRUE(Shows("The BASIC interpreter 'fakebasic' (basic in machine.toml) is not on the PATH"))
      << screen_.str();
}

}  // namespace
}  // namespace loader
