// The job queue screen in a whole session: jobs queued on the main menu are listed on F8, put
// in another order, thinned and released, and then run in the order the screen showed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/pty_terminal.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const char kF5[] = "\x1b[15~";
const char kF6[] = "\x1b[17~";
const char kF8[] = "\x1b[19~";
const char kF18[] = "\x1b[19;2~";  // Shift+F8: Execute or Queue
const char kF38[] = "\x1b[19;3~";  // Alt+F8: release the queue
const char kPgUp[] = "\x1b[5~";
const char kPgDn[] = "\x1b[6~";

class JobQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeDefaultHome(home));
    // A job that appends its words to a log, so the order in which the jobs ran can be read.
    fs::path log = driveC / "UTIL/LOG.EXE";
    std::ofstream(log, std::ios::binary) << "#!/bin/sh\necho \"$*\" >> '" << LogFile() << "'\n";
    fs::permissions(log, fs::perms::owner_all);
    terminal.Start({Binary("daro")},
                   {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none"});
    ASSERT_TRUE(terminal.WaitFor([&] {
      return terminal.AltScreen() && terminal.Row(25).find("F1 \u25C4") != std::string::npos;
    })) << terminal.Screen();
    terminal.Send("abcde");  // the sign-on code (Caps Lock is on)
    ASSERT_TRUE(RowShows(25, "F18 Execute")) << terminal.Screen();
  }

  std::string LogFile() const { return home.path() + "/job.log"; }
  bool RowShows(int row, const std::string& text) {
    return terminal.WaitFor(
        [&] { return terminal.AltScreen() && terminal.Row(row).find(text) != std::string::npos; });
  }
  // The text of a row without the blanks around it.
  std::string Trimmed(int row) const {
    std::string text = terminal.Row(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text.erase(0, text.find_first_not_of(' '));
  }
  // Whether the list rows 5..22 show exactly the jobs of LOG.EXE with these words, numbered
  // from `first` on.
  bool Lists(int first, const std::vector<std::string>& words) {
    return terminal.WaitFor([&] {
      for (int row = 5; row <= 22; ++row) {
        std::size_t k = static_cast<std::size_t>(row - 5);
        std::string expected =
            k < words.size() ? std::to_string(first + row - 5) + "  C:\\UTIL\\LOG.EXE " + words[k]
                             : "";
        if (Trimmed(row) != expected) return false;
      }
      return true;
    });
  }
  // The words of the jobs as they were queued: each its own number.
  static std::vector<std::string> Queued(int first, int last) {
    std::vector<std::string> words;
    for (int n = first; n <= last; ++n) words.push_back(std::to_string(n));
    return words;
  }

  TemporaryHome home;
  fs::path driveC = fs::path(home.path()) / "drives/C";
  PtyTerminal terminal{25, 80};
};

TEST_F(JobQueueTest, TheReleasedQueueRunsInTheOrderTheScreenShows) {
  terminal.Send(kF18);
  ASSERT_TRUE(RowShows(25, "F18 Queue")) << terminal.Screen();
  for (int n = 1; n <= 19; ++n) {
    std::string command = "c:\\util\\log.exe " + std::to_string(n);
    terminal.Send(command + "\r");
    ASSERT_TRUE(RowShows(25, "LOG.EXE " + std::to_string(n) + " Placed in JOBQ"))
        << terminal.Screen();
    terminal.Send("\r");  // the notice need not run out
    ASSERT_TRUE(RowShows(25, "F18 Queue")) << terminal.Screen();
  }

  terminal.Send(kF8);
  ASSERT_TRUE(RowShows(24, "Select Function...")) << terminal.Screen();
  EXPECT_NE(terminal.Row(1).find("JOBQ"), std::string::npos) << terminal.Screen();
  EXPECT_EQ(Trimmed(3), "SEQ  JOB FILESPEC");
  ASSERT_TRUE(Lists(1, Queued(1, 18))) << terminal.Screen();
  terminal.Send(kPgDn);
  ASSERT_TRUE(Lists(19, Queued(19, 19))) << terminal.Screen();
  terminal.Send(kPgUp);
  ASSERT_TRUE(Lists(1, Queued(1, 18))) << terminal.Screen();
  terminal.Send(kPgDn);
  ASSERT_TRUE(Lists(19, Queued(19, 19))) << terminal.Screen();

  // Job 19 deleted from the second page: the list starts again at job 1.
  terminal.Send(kF6);
  ASSERT_TRUE(RowShows(24, "Delete Seq.#")) << terminal.Screen();
  terminal.Send("19\r");
  ASSERT_TRUE(RowShows(24, "Delete Seq.# 19 - Are You Sure ?")) << terminal.Screen();
  terminal.Send("y\r");
  ASSERT_TRUE(Lists(1, Queued(1, 18))) << terminal.Screen();

  // Job 3 to the front, then the job at 2.5 (rounded: 3) to place 9.
  terminal.Send(kF5);
  ASSERT_TRUE(RowShows(24, "Enter Current Seq.# - New Seq.#")) << terminal.Screen();
  terminal.Send("3-1\r");
  std::vector<std::string> words{"3", "1", "2"};
  for (const std::string& word : Queued(4, 18)) words.push_back(word);
  ASSERT_TRUE(Lists(1, words)) << terminal.Screen();
  terminal.Send(kF5);
  ASSERT_TRUE(RowShows(24, "Enter Current Seq.# - New Seq.#")) << terminal.Screen();
  terminal.Send("2.5-9\r");
  words.erase(words.begin() + 2);
  words.insert(words.begin() + 8, "2");
  ASSERT_TRUE(Lists(1, words)) << terminal.Screen();

  terminal.Send(kF38);
  std::string expected;
  for (const std::string& word : words) expected += word + "\n";
  ASSERT_TRUE(terminal.WaitFor(
      [&] { return testing_machine::FileContents(LogFile()).size() >= expected.size(); }, 60s))
      << terminal.Screen();
  EXPECT_EQ(testing_machine::FileContents(LogFile()), expected);
  ASSERT_TRUE(RowShows(25, "F18 ")) << terminal.Screen();
  terminal.Send("exit\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
}

}  // namespace
}  // namespace e2e
