// Which jobs the session's batch still holds behind the place where it was interrupted.
#include "command/queued_jobs.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "command/composed_batch.hpp"
#include "support/temporary_directory.hpp"

namespace testing_machine {
namespace {

using command::FirstJobBehind;
using command::JobsBehind;

// The batch as a file in a directory of its own.
class WrittenBatch {
 public:
  // Binary mode keeps each \r\n as two bytes, so an offset found in the text is the same offset in
  // the file. The members are initialised before this body runs, so the directory is there when
  // the file is opened.
  explicit WrittenBatch(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  // Must stay declared before file, whose initialiser reads its path.
  TemporaryDirectory directory;
  const std::filesystem::path file = directory.path() / "JOBQ.BAT";
};

TEST(QueuedJobsTest, TheJobsBehindAPlaceInAComposedBatch) {
  const std::string batch = ComposedBatch({{"C:\\UTIL\\SHOW.EXE FIRST", ""},
                                           {"CLS", ""},
                                           {"DIR A:", ""},
                                           {"B:RUN.BAT X", ""},
                                           {"EXIT", ""}});
  WrittenBatch written(batch);
  auto at = [&](const std::string& text) { return batch.find(text); };
  // The first byte after the text, where a processor reads on once that line's program has ended.
  // Both helpers take the first occurrence, so the text given must first appear at the place
  // meant.
  auto behind = [&](const std::string& text) { return at(text) + text.size(); };

  struct Case {
    const char* name;
    std::uint64_t offset;
    std::vector<std::string> jobs;
  } cases[] = {
      {"in the shell's job, the jobs of the last round are not named",
       behind("KIPA 2,C:,,\\QUEUE\\,DARO.EXE\r\n"),
       {}},
      {"behind the shell's command line, the fresh queue",
       behind("C:DARO.EXE\r\n"),
       {"C:\\UTIL\\SHOW.EXE FIRST", "CLS", "DIR A:", "B:RUN.BAT X", "EXIT"}},
      {"behind a program's command line, the jobs after it",
       behind("C:SHOW.EXE FIRST\r\n"),
       {"CLS", "DIR A:", "B:RUN.BAT X", "EXIT"}},
      {"in a batch file job, between its loader line and its IF lines",
       behind(",RUN.BAT, X\r\n"),
       {"EXIT"}},
      {"at the label of a job, that job too", at(":JOB03"), {"DIR A:", "B:RUN.BAT X", "EXIT"}},
      {"the way back to the shell is no job", at(":JOB06"), {}},
      {"the end of the file", batch.size(), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JobsBehind(written.file, c.offset), c.jobs) << c.name;
    // Stays without a value when no job is left, so FirstJobBehind has to tell "none" apart from a
    // job, and otherwise agree with the front of the list from JobsBehind.
    std::optional<std::string> first;
    if (!c.jobs.empty()) first = c.jobs.front();
    EXPECT_EQ(FirstJobBehind(written.file, c.offset), first) << c.name;
  }
}

// The job is queued without a drive but comes back as C:KIPA /X, because the name is read from the
// line in the batch.
TEST(QueuedJobsTest, TheLoaderQueuedAsAJobIsNamedByItsLine) {
  const std::string batch = ComposedBatch({{"KIPA /X", ""}});
  WrittenBatch written(batch);
  EXPECT_EQ(JobsBehind(written.file, batch.find(":JOB01")), std::vector<std::string>{"C:KIPA /X"})
      << batch;
}

}  // namespace
}  // namespace testing_machine
