// The job log as an operator reads it with `kipa log`, on a machine home made by kipa.
#include "job_log/job_log.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/pty_terminal.hpp"
#include "home/private_file.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

// Writes job records into the log of a temporary machine home and runs kipa on that home to see
// how they are shown. The tests append through JobLog in their own process, or leave record files
// under temporary names, and kipa then reads the same folder from its own process. Each run of
// kipa replaces the fixture's terminal, so the screen must be checked before the next run.
class JobLogTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MakeDefaultHome(home)); }
  // Runs kipa with the arguments; returns its exit status, the terminal left in `terminal`.
  int Kipa(std::vector<std::string> args, std::vector<std::string> environment = {}) {
    terminal = std::make_unique<PtyTerminal>();
    args.insert(args.begin(), Binary("kipa"));
    environment.push_back("DARO_HOME=" + home.path());
    // The list prints start times as local time, so a fixed zone keeps the expected text the same
    // on every host.
    environment.push_back("TZ=UTC");
    terminal->Start(args, environment);
    // A run that yields no exit status becomes -1, which no test expects.
    return terminal->WaitForExit().value_or(-1);
  }
  job_log::JobRecord Job(const std::string& command, pc::ProgramEnd end,
                         const std::string& output) {
    job_log::JobRecord record;
    // 1798200000 seconds after the epoch is 2026-12-25 12:00:00 UTC, and the 2500 ms below are
    // listed as 2.5s.
    record.started = std::chrono::system_clock::time_point(std::chrono::seconds(1'798'200'000));
    record.ran = std::chrono::milliseconds(2'500);
    record.commandText = command;
    record.end = end;
    record.output = output;
    return record;
  }

  TemporaryHome home;
  // Declared after home, because members are initialised in order of declaration and this one
  // takes its path.
  pc::MachineHome machine{home.path()};
  std::unique_ptr<PtyTerminal> terminal;
};

TEST_F(JobLogTest, TheListShowsEveryJobAndAJobsOutputShowsAsItWasWritten) {
  ASSERT_EQ(Kipa({"log"}), 0);
  EXPECT_EQ(terminal->Row(1).find("No job has run yet."), 0u) << terminal->Screen();

  job_log::JobLog log(job_log::JobLogFolder(machine));
  log.Append(Job("C:\\DARO\\DARO.EXE", {}, "the menu"));
  log.Append(Job("C:\\UTIL\\CALC.EXE 7", {3, {}}, "\x1b[1mTOTAL\x1b[0m 42\r\nsecond line\r\n"));

  ASSERT_EQ(Kipa({"log"}), 0) << terminal->Screen();
  EXPECT_EQ(terminal->Row(1).find("  Job  Started                   Ran  Status     Command"), 0u)
      << terminal->Screen();
  EXPECT_EQ(terminal->Row(2).find("    1  2026-12-25 12:00:00      2.5s  0          "
                                  "C:\\DARO\\DARO.EXE"),
            0u)
      << terminal->Screen();
  EXPECT_EQ(terminal->Row(3).find("    2  2026-12-25 12:00:00      2.5s  3          "
                                  "C:\\UTIL\\CALC.EXE 7"),
            0u)
      << terminal->Screen();

  ASSERT_EQ(Kipa({"log", "2"}), 0) << terminal->Screen();
  EXPECT_EQ(terminal->Row(1).find("TOTAL 42"), 0u) << terminal->Screen();
  // The bold sequence covers TOTAL, columns 1 to 5; column 7 holds the 4 of 42, after the reset.
  EXPECT_TRUE(terminal->Cell(1, 1).bold);
  EXPECT_FALSE(terminal->Cell(1, 7).bold);
  EXPECT_EQ(terminal->Row(2).find("second line"), 0u) << terminal->Screen();

  // Two jobs were appended, so 3 is the first number without a record. That ends with status 1,
  // while the arguments further down that kipa cannot use end with status 2.
  EXPECT_EQ(Kipa({"log", "3"}), 1);
  EXPECT_EQ(terminal->Row(1).find("kipa: no job 3 in the log"), 0u) << terminal->Screen();
  EXPECT_EQ(Kipa({"LOG", "two"}), 2);
  EXPECT_NE(terminal->Screen().find("usage: kipa"), std::string::npos) << terminal->Screen();
}

// A command processor killed between writing a job's record and linking it left the record
// under its temporary name; the next start (a session's, or kipa init's cold start) puts it in
// the log, and removes one cut off.
TEST_F(JobLogTest, ARecordLeftWholeByAKilledProcessorIsInTheLogAfterTheNextStart) {
  const std::vector<std::string> starts[] = {
      {Binary("daro-command"), "/C", "REM"},
      {Binary("kipa"), "init"},
  };
  job_log::JobLog log(job_log::JobLogFolder(machine));
  // The records below are written straight into this folder before any Append on this log, so it
  // is made here.
  pc::MakePrivateFolder(log.folder());
  for (const std::vector<std::string>& start : starts) {
    SCOPED_TRACE(start.back());
    // Emptied each round so that the scratch log numbers its record 1 again and 1.job is the one
    // just written.
    std::filesystem::remove_all(home.path() + "-written");
    job_log::JobLog written(home.path() + "-written");
    written.Append(Job("C:\\UTIL\\CALC.EXE " + start.back(), {0, {}}, "done"));
    std::string record = testing_machine::FileContents(written.folder() / "1.job");
    std::filesystem::path whole = pc::WriteTemporaryFile(log.folder(), record);
    std::filesystem::path cutOff =
        pc::WriteTemporaryFile(log.folder(), record.substr(0, record.size() / 2));

    PtyTerminal starting;
    starting.Start(start, {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_DOS_PATH"});
    ASSERT_EQ(starting.WaitForExit(), 0) << starting.Screen();

    EXPECT_FALSE(std::filesystem::exists(whole));
    EXPECT_FALSE(std::filesystem::exists(cutOff));
    ASSERT_EQ(Kipa({"log"}), 0);
    EXPECT_NE(terminal->Screen().find("C:\\UTIL\\CALC.EXE " + start.back()), std::string::npos)
        << terminal->Screen();
  }
  // Two rounds each left one whole record and one half, so two entries mean that no half was taken
  // in and the first round's record survived the second start.
  EXPECT_EQ(log.List().size(), 2u);
}

}  // namespace
}  // namespace e2e
