#include "hardware/directory_watch.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "support/temporary_directory.hpp"

namespace {

namespace fs = std::filesystem;

// Every change to the names of a directory, or to the directory itself, is told by the next
// question, and nothing else is: reading or writing a file leaves the directory as it was.
TEST(DirectoryWatchTest, TellsEveryChangeOfTheDirectorysNamesAndNothingElse) {
  testing_machine::TemporaryDirectory temporary;
  fs::path dir = temporary.path() / "QUEUE", file = dir / "JOBQ.BAT",
           spare = temporary.path() / "SPARE";
  struct Case {
    const char* what;
    std::function<void()> change;
    bool changed;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a file made", [&] { std::ofstream(file) << "x"; }, true},
      {"the file written", [&] { std::ofstream(file, std::ios::app) << "y"; }, false},
      {"the file read", [&] { std::ifstream(file).get(); }, false},
      {"the file's mode changed", [&] { ::chmod(file.c_str(), 0600); }, true},
      {"the file renamed", [&] { fs::rename(file, dir / "JOBQ.OLD"); }, true},
      {"a file moved in",
       [&] {
         std::ofstream(spare) << "x";
         fs::rename(spare, file);
       },
       true},
      {"a file moved out", [&] { fs::rename(file, spare); }, true},
      {"a directory made", [&] { fs::create_directory(dir / "SUB"); }, true},
      {"a file removed", [&] { fs::remove(dir / "JOBQ.OLD"); }, true},
      {"the directory moved away", [&] { fs::rename(dir, temporary.path() / "GONE"); }, true},
  };
  fs::create_directory(dir);
  pc::DirectoryWatch watch;
  for (const Case& c : cases) {
    std::optional<pc::DirectoryWatch::Since> since = watch.Watch(dir);
    ASSERT_TRUE(since) << c.what;
    EXPECT_FALSE(watch.ChangedSince(*since)) << c.what;
    c.change();
    EXPECT_EQ(watch.ChangedSince(*since), c.changed) << c.what;
  }
}

// A moment from before the watches were ended, or of a directory since removed, counts as
// changed: what it vouched for may have changed unseen.
TEST(DirectoryWatchTest, EndedWatchesCountAsChanged) {
  testing_machine::TemporaryDirectory temporary;
  fs::path dir = temporary.path() / "JOBS";
  fs::create_directory(dir);
  pc::DirectoryWatch watch;
  std::optional<pc::DirectoryWatch::Since> before = watch.Watch(dir);
  ASSERT_TRUE(before);
  watch.Clear();
  std::optional<pc::DirectoryWatch::Since> after = watch.Watch(dir);
  ASSERT_TRUE(after);
  EXPECT_TRUE(watch.ChangedSince(*before));
  EXPECT_FALSE(watch.ChangedSince(*after));
  fs::remove(dir);
  EXPECT_TRUE(watch.ChangedSince(*after));
  fs::create_directory(dir);
  EXPECT_TRUE(watch.ChangedSince(*after));
}

}  // namespace
