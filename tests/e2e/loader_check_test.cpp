// The loader's check as the command processor makes it itself for its session batch: the same
// questions and the same answers as the loader program gives, each as ERRORLEVEL, and no
// process of the loader started for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "e2e/pty_terminal.hpp"
#include "hardware/resident_layout.hpp"
#include "home/state_file.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class LoaderCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeDefaultHome(home));
    // The drive's loader notes every check it is started for before it makes it.
    fs::path loader = driveC / "QUEUE/KIPA.EXE";
    std::string stub = testing_machine::FileContents(loader);
    std::size_t body = stub.find('\n') + 1;
    stub.insert(body, "case \"$1\" in [0-9]*) echo \"$*\" >>" + started.string() + ";; esac\n");
    std::ofstream(loader, std::ios::binary) << stub;
  }
  void WriteFile(const std::string& path, const std::string& text, bool executable = false) {
    std::ofstream(driveC / path, std::ios::binary) << text;
    if (executable) fs::permissions(driveC / path, fs::perms::owner_all);
  }
  // The session batch with one job for each check, each saying which ERRORLEVEL it got, after
  // the line `first`.
  void WriteSessionBatch(const std::string& first, const std::vector<std::string>& checks) {
    std::string batch = "ECHO OFF\r\n" + first + "\r\n";
    for (std::size_t i = 0; i < checks.size(); ++i) {
      std::string job = std::to_string(i + 1);
      batch += ":JOB0" + job + "\r\nCD C:\\QUEUE\r\nC:KIPA " + checks[i] + "\r\n";
      for (const char* level : {"3", "2", "1"}) {
        batch += std::string("IF ERRORLEVEL ") + level + " ECHO job " + job + " ends " + level +
                 "\r\nIF ERRORLEVEL " + level + " GOTO JOB0" + std::to_string(i + 2) + "\r\n";
      }
      batch += "ECHO job " + job + " ends 0\r\n";
    }
    batch += ":JOB0" + std::to_string(checks.size() + 1) + "\r\nEXIT\r\n";
    WriteFile("QUEUE/JOBQ.BAT", batch);
  }
  bool Shows(const std::string& text) const {
    return terminal.Screen().find(text) != std::string::npos;
  }

  TemporaryHome home;
  fs::path driveC = fs::path(home.path()) / "drives/C";
  fs::path started = fs::path(home.path()) / "loader-started";
  PtyTerminal terminal{25, 100};
};

TEST_F(LoaderCheckTest, TheProcessorAsksAsTheLoaderDoesAndTheAnswerIsTheErrorLevel) {
  WriteFile("UTIL/JOB.BAT", "ECHO batch job runs\r\n");
  WriteFile("FAILS.COM", "#!/bin/sh\necho \"job runs with $*\"\nexit 3\n", true);
  // The batch-file job runs through COMSPEC, here a program that says so and fails.
  WriteSessionBatch("SET COMSPEC=C:\\FAILS.COM",
                    {"2,A:,STOCK,\\,X.EXE", "2,C:,,\\NOSUCH\\,Y.EXE", "2,C:,,\\NOWHERE\\,Y.EXE",
                     "2,C:,,\\UTIL\\,JOB.BAT", "3,C:,,\\UTIL\\,JOB.BAT, ONE TWO"});
  terminal.Start({Binary("daro-command"), "/C", "C:\\QUEUE\\JOBQ.BAT"},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION"});

  ASSERT_TRUE(terminal.WaitForText("Insert diskette STOCK in drive A:")) << terminal.Screen();
  terminal.Send("s\r");
  ASSERT_TRUE(terminal.WaitForText("Directory \\NOSUCH\\ not found on drive C:"))
      << terminal.Screen();
  terminal.Send("\r");
  ASSERT_TRUE(terminal.WaitForText("Directory \\NOWHERE\\ not found on drive C:"))
      << terminal.Screen();
  terminal.Send("d\r");
  // The job's own end, not the check's, is the job's: it failed, and the processor says so.
  ASSERT_TRUE(terminal.WaitForText("Job ended with ERRORLEVEL 3")) << terminal.Screen();
  terminal.Send("x");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();

  for (const char* line : {"job 1 ends 2", "job 2 ends 2", "job 3 ends 3", "job 4 ends 0",
                           "job runs with /C C:\\UTIL\\JOB.BAT ONE TWO", "job 5 ends 0"}) {
    EXPECT_TRUE(Shows(line)) << line << "\n" << terminal.Screen();
  }
  EXPECT_TRUE(Shows("Press Enter when it is in, or type the name of a diskette"))
      << terminal.Screen();
  EXPECT_FALSE(fs::exists(started)) << testing_machine::FileContents(started);
}

TEST_F(LoaderCheckTest, ARoundTripThroughTheShellStartsNoLoader) {
  {
    pc::StateFile resident =
        pc::StateFile::Open(home.path() + "/resident.bin", pc::resident::kFileSize);
    resident.bytes()[pc::resident::kSignedOnUser] = 1;
  }
  auto mainMenuShown = [&] {
    return terminal.WaitFor(
        [&] { return terminal.AltScreen() && terminal.Row(25).find("F18 ") != std::string::npos; });
  };
  terminal.Start({Binary("daro-command"), "/C", "C:\\QUEUE\\JOBQ.BAT"},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION"});
  ASSERT_TRUE(mainMenuShown()) << terminal.Screen();
  terminal.Send("4\r");  // C:\UTIL\HELLO.BAT, which the check runs, and which waits for a key
  ASSERT_TRUE(terminal.WaitForText("Strike a key when ready")) << terminal.Screen();
  terminal.Send("x");
  ASSERT_TRUE(mainMenuShown()) << terminal.Screen();
  terminal.Send("exit\r");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  EXPECT_FALSE(fs::exists(started)) << testing_machine::FileContents(started);
}

}  // namespace
}  // namespace e2e
