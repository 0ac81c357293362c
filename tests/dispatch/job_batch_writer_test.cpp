#include "dispatch/job_batch_writer.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "hardware/resident_layout.hpp"
#include "support/file_contents.hpp"
#include "support/test_shell.hpp"

namespace dispatch {

using state::ScreenId;

namespace {

using testing_machine::FileContents;

namespace fs = std::filesystem;
namespace layout = pc::resident;

// Text the composer would not produce. Finding it unchanged after a failure proves that nothing
// was written, not even in part.
constexpr char kOldBatch[] = "ECHO OFF\r\n:JOB00\r\nthe batch of the previous run\r\n";

// A run signed on as user 3 with JOBQ.BAT in C:\QUEUE and the shell in C:\DARO\, its menu file
// open, in 7 on 1.
class JobBatchWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AttachArea();
    t.ShowPage(1);
    t.test.machine().environment = {"COMSPEC=C:\\COMMAND.COM", "JSPEC=C:\\QUEUE\\",
                                    "DSPEC=C:\\DARO\\"};
    fs::create_directories(QueueDirectory());
    // JOBQ.BAT has to exist beforehand: the writer replaces a batch file and answers a missing one
    // with SYS059.
    std::ofstream(BatchFile(), std::ios::binary) << kOldBatch;
    // Written before the open below, because kOpenExisting fails on a missing file.
    std::ofstream(t.test.DriveDirectory(3) / "MAIN.MNU") << "menu";
    t.shell.menuFile =
        std::make_unique<dos::DosFile>(t.dos, "C:MAIN.MNU", dos::DosFile::Mode::kOpenExisting);
    // The flags have to agree with the file object just opened, since the tests check that the
    // writer clears both.
    state().screenFlags = {.frameOnPage1 = true, .menuListOnPage1 = true, .menuFileOpen = true};
    state().signedOnUser = 3;
  }
  state::ShellState& state() { return t.shell.state; }
  // Drives count from 1 for A:, so 3 is C: and this is the host side of C:\QUEUE\.
  fs::path QueueDirectory() const { return t.test.DriveDirectory(3) / "QUEUE"; }
  fs::path BatchFile() const { return QueueDirectory() / "JOBQ.BAT"; }
  // Entries go in from slot 1, because slot 0 belongs to the shell and is filled by WriteJobBatch.
  // Slots above the new count keep what an earlier call put there.
  void Queue(std::initializer_list<state::JobEntry> jobs) {
    int k = 0;
    for (const state::JobEntry& job : jobs) state().jobQueue[static_cast<std::size_t>(++k)] = job;
    state().jobCount = k;
  }
  // What page 0 shows from row 2 on, row by row without trailing blanks.
  std::string Console() const {
    std::string text;
    // Starts below row 1, which holds the banner.
    for (int row = 2; row <= 25; ++row) {
      std::string line = t.test.Row(0, row);
      // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
      // erased and then skipped.
      line.erase(line.find_last_not_of(' ') + 1);
      if (!line.empty()) text += line + "\n";
    }
    return text;
  }

  testing_machine::TestShell t;
};

TEST_F(JobBatchWriterTest, WritesTheQueueKeepsTheUserAndEnds) {
  Queue({{"A:\\UTIL\\PACK.EXE /R", ""}});
  // Cleared first, so the 3 found afterwards can only have come from signedOnUser during the call.
  t.test.resident()[layout::kSignedOnUser] = 0;

  EXPECT_EQ(WriteJobBatch(t.shell), ScreenId::kEnd);
  EXPECT_EQ(t.shell.exitCode, 0);
  std::string batch = FileContents(BatchFile());
  EXPECT_TRUE(batch.starts_with("ECHO OFF\r\n:JOB00\r\nECHO \nLoading DARO\r\nCD C:\\QUEUE\r\n"));
  EXPECT_NE(batch.find(":JOB01\r\nECHO \nLoading A:\\UTIL\\PACK.EXE /R\r\n"), std::string::npos);
  EXPECT_TRUE(batch.ends_with(":JOB02\r\nGOTO JOB00\r\n:END\r\nECHO \nDARO Terminated\r\n"));
  // No JOBQ.$$$ may stay beside the finished batch file.
  EXPECT_FALSE(fs::exists(QueueDirectory() / "JOBQ.$$$"));
  EXPECT_EQ(t.test.resident()[layout::kSignedOnUser], 3);
  EXPECT_EQ(t.shell.state.jobQueue[0].command, "DARO");
  // The menu file is closed before the batch is written.
  EXPECT_EQ(t.shell.menuFile, nullptr);
  EXPECT_FALSE(state().screenFlags.menuFileOpen);
}

TEST_F(JobBatchWriterTest, ShowsTheBannerOnTheDosScreen) {
  // Old text on page 0, to show that the writer clears that page rather than just switching to it.
  t.test.Put(0, 5, 1, "what the DOS screen showed");
  for (auto [count, words] : {std::pair{1, "Entry"}, std::pair{3, "Entries"}}) {
    // Three entries are queued in both passes and the count is then overwritten. The banner
    // follows jobCount, so a count of 1 gives the singular word.
    Queue({{"CLS", ""}, {"CLS", ""}, {"CLS", ""}});
    state().jobCount = count;
    ASSERT_EQ(WriteJobBatch(t.shell), ScreenId::kEnd);
    std::string shades(5, '\xB1');
    std::string title = " Processing " + std::to_string(count) + " JOBQ " + words + " ";
    // The 12 is five shades and a bar on either side of the title. For one entry the title has 25
    // characters, so the banner takes columns 1 to 37.
    EXPECT_EQ(t.test.Row(0, 1).substr(0, 12 + title.size()),
              shades + "\xBA" + title + "\xBA" + shades);
    // Columns count from 1: the shades fill 1 to 5, the bar is at 6 and the title's first blank at
    // 7.
    EXPECT_EQ(t.test.CellAt(0, 1, 6).attribute, 0x17);  // the bar, 7 on 1
    EXPECT_EQ(t.test.CellAt(0, 1, 7).attribute, 0x71);  // the words in reverse
    EXPECT_EQ(t.test.Row(0, 5), std::string(80, ' '));
    EXPECT_EQ(t.test.CellAt(0, 5, 1).attribute, 0x07);
  }
  // SetUp had page 1 showing, so the writer itself must have switched to page 0.
  EXPECT_EQ(t.test.video().VisiblePage(), 0);
  EXPECT_EQ(t.test.video().Border(), 0);
  EXPECT_EQ(state().frame.consoleRow, 2);
}

TEST_F(JobBatchWriterTest, ABatchFileThatCannotBeFoundBringsTheMainMenuBackWithTheQueue) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    const char* message;
  };
  // The last case has a valid JSPEC and still must not touch the batch file: both locations have
  // to pass before anything is written. For the two refused locations only the message number is
  // compared.
  const Case cases[] = {
      {"no JOBQ.BAT there",
       {"JSPEC=C:\\DARO\\", "DSPEC=C:\\DARO\\"},
       "SYS059 - FILE 'JOBQ.BAT' NOT FOUND"},
      {"no such directory",
       {"JSPEC=C:\\NONE\\", "DSPEC=C:\\DARO\\"},
       "SYS058 - DIRECTORY PATH '\\NONE\\' NOT FOUND"},
      {"a location refused", {"JSPEC=Q:\\", "DSPEC=C:\\DARO\\"}, "SYS051"},
      {"the shell's location refused", {"JSPEC=C:\\QUEUE\\", "DSPEC=Q:\\"}, "SYS051"},
  };
  for (const Case& c : cases) {
    // C:\DARO has to exist but hold no JOBQ.BAT. The first case then gets past the directory check
    // and fails on the file, and the check below can show that no file was made there.
    fs::create_directories(t.test.DriveDirectory(3) / "DARO");
    t.test.machine().environment = c.environment;
    Queue({{"CLS", ""}, {"C:\\UTIL\\TODAY.EXE", "*"}});
    EXPECT_EQ(WriteJobBatch(t.shell), ScreenId::kShowMenu) << c.what;
    EXPECT_NE(Console().find(c.message), std::string::npos) << c.what << "\n" << Console();
    EXPECT_EQ(FileContents(BatchFile()), kOldBatch) << c.what;
    EXPECT_FALSE(fs::exists(t.test.DriveDirectory(3) / "DARO" / "JOBQ.BAT")) << c.what;
    EXPECT_EQ(state().jobCount, 2) << c.what;
    EXPECT_EQ(state().jobQueue[2].command, "C:\\UTIL\\TODAY.EXE") << c.what;
    EXPECT_FALSE(state().screenFlags.menuFileOpen) << c.what;
  }
  // These failures are shown as messages on the console and never reach the error trap, unlike the
  // aborts in the next test.
  EXPECT_TRUE(t.trap.reports.empty());
}

TEST_F(JobBatchWriterTest, AnAbortInsideEndsTheSessionWithTheOldBatchFile) {
  struct Case {
    const char* what;
    std::vector<std::string> environment;
    int error;
  };
  const Case cases[] = {
      {"no JSPEC", {"DSPEC=C:\\DARO\\"}, 200},
      {"no DSPEC", {"JSPEC=C:\\QUEUE\\"}, 200},
      {"a write-protected drive", {"JSPEC=C:\\QUEUE\\", "DSPEC=C:\\DARO\\"}, 70},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the count of 1 below means one report in this pass.
    t.trap.reports.clear();
    t.test.machine().environment = c.environment;
    // Without owner write permission on its directory, drive C: counts as write-protected and the
    // write gives error 70.
    if (c.error == 70) {
      fs::permissions(t.test.DriveDirectory(3), fs::perms::owner_write, fs::perm_options::remove);
    }
    Queue({{"CLS", ""}});
    EXPECT_EQ(WriteJobBatch(t.shell), ScreenId::kEnd) << c.what;
    // Done in each pass and before the ASSERT below, which could leave the test early with the
    // directory still protected. Where nothing was removed it changes nothing.
    fs::permissions(t.test.DriveDirectory(3), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(t.shell.exitCode, 1) << c.what;
    ASSERT_EQ(t.trap.reports.size(), 1u) << c.what;  // answered with Abort, once
    EXPECT_EQ(t.trap.reports[0].errorNumber, c.error) << c.what;
    EXPECT_EQ(FileContents(BatchFile()), kOldBatch) << c.what;
    EXPECT_EQ(t.test.video().VisiblePage(), 0) << c.what;
    EXPECT_NE(Console().find("DARO: JOBQ.BAT was not written; the session ends."),
              std::string::npos)
        << c.what << "\n"
        << Console();
  }
  // One session end for each of the three cases.
  EXPECT_EQ(t.test.sessionEnds(), 3);
}

TEST_F(JobBatchWriterTest, TheTrapsAbortElsewhereWritesTheSingleJobGotoEnd) {
  // A current menu whose file is too short to read: the trap is answered with Abort.
  std::ofstream(t.test.DriveDirectory(3) / "SHORT.MNU") << "short";
  t.area.StoreCurrentMenu("Short", "", "C:\\SHORT.MNU");
  // Drops the menu file and flags from SetUp, so the screens start with nothing open and load the
  // stored menu themselves.
  t.shell.menuFile.reset();
  state().screenFlags = {};
  Queue({{"C:\\UTIL\\TODAY.EXE", ""}, {"CLS", ""}});

  // The run still returns 0, because the batch file was written. The abort replaces both queued
  // jobs with a single one that jumps to END: when the shell ends, DOS reads on at :JOB01 and
  // leaves the batch.
  EXPECT_EQ(core::RunScreens(t.shell, t.blocks, ScreenId::kShowMenu), 0);
  ASSERT_EQ(t.trap.reports.size(), 1u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 62);  // input past end of file
  std::string batch = FileContents(BatchFile());
  EXPECT_TRUE(
      batch.ends_with("C:DARO.EXE\r\n:JOB01\r\nGOTO END\r\n:JOB02\r\nGOTO JOB00\r\n:END\r\n"
                      "ECHO \nDARO Terminated\r\n"))
      << batch;
  // The jump to the last job names JOB01 and not JOB02, so the second queued entry is gone too.
  EXPECT_NE(batch.find("IF ERRORLEVEL 1 GOTO JOB01\r\nC:DARO.EXE\r\n"), std::string::npos);
}

}  // namespace
}  // namespace dispatch
