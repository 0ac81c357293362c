/*
 * Checks the text that ComposeJobBatch builds from a queue, as plain strings with no file written.
 * Compose supplies the same queue location, shell and drive table for each test, so only the
 * queued entries vary. The shell is job 0, the queued entries follow from job 1, and one more
 * label closes the list. The tests look at the text at different widths: the whole file, the block
 * of job 1, the jumps of the first and last blocks, and the length of the shell's part.
 */
#include "dispatch/job_batch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/validate_spec.hpp"
#include "support/file_contents.hpp"

namespace dispatch {
namespace {

using testing_machine::DosLines;

// A: removable and volume checked, B: removable, C: a hard disk; the default drive is C:.
checks::SpecContext Context() {
  checks::SpecContext context;
  context.driveTable = {{0xE4, 0xE1, 0xF0}};
  return context;
}

// JOBQ.BAT in C:\QUEUE, the shell in C:\DARO\, no volume labels.
std::string Compose(const std::vector<state::JobEntry>& queued) {
  const checks::SpecContext context = Context();
  ShellJob shell{"DARO", "", checks::ValidateSpec("C:\\DARO\\DARO.EXE", context)};
  // The composer gets the validator as a callback. Queued commands are therefore split into drive,
  // directory, name and parameters against the same drive table as the shell's own path above.
  return ComposeJobBatch({"C:", "\\QUEUE"}, shell, queued, [&](std::string_view text) {
    return checks::ValidateSpec(text, context);
  });
}

// The lines of job 1's block: between :JOB01 and :JOB02.
std::string BlockOfJob1(const std::string& batch) {
  // The 8 is the length of ":JOB01\r\n", so the result starts on the line after the label. The
  // colon matters: "GOTO JOB01" stands earlier in the file, in the shell's block, and must not
  // match. With one queued job, :JOB02 is the closing label.
  std::size_t start = batch.find(":JOB01\r\n") + 8;
  return batch.substr(start, batch.find(":JOB02\r\n") - start);
}

// DOS takes IF ERRORLEVEL n as true for n or anything higher, so each block has to test 3 before 2
// before 1. Level 3 goes to the shell, 2 to the next block and 1 to the block before. Job 0 has
// none before it and takes the last job instead, so with one entry both its 2 and its 1 lead to
// JOB01.
TEST(JobBatchTest, OneQueuedProgramGivesTheWholeFileByteForByte) {
  EXPECT_EQ(Compose({{"A:\\UTIL\\PACK.EXE /R", ""}}), DosLines({
                                                          "ECHO OFF",
                                                          ":JOB00",
                                                          "ECHO \nLoading DARO",
                                                          "CD C:\\QUEUE",
                                                          "C:KIPA 2,C:,,\\DARO\\,DARO.EXE",
                                                          "IF ERRORLEVEL 3 GOTO JOB00",
                                                          "IF ERRORLEVEL 2 GOTO JOB01",
                                                          "IF ERRORLEVEL 1 GOTO JOB01",
                                                          "C:DARO.EXE",
                                                          ":JOB01",
                                                          "ECHO \nLoading A:\\UTIL\\PACK.EXE /R",
                                                          "CD C:\\QUEUE",
                                                          "C:KIPA 2,A:,,\\UTIL\\,PACK.EXE",
                                                          "IF ERRORLEVEL 3 GOTO JOB00",
                                                          "IF ERRORLEVEL 2 GOTO JOB02",
                                                          "IF ERRORLEVEL 1 GOTO JOB00",
                                                          "A:PACK.EXE /R",
                                                          ":JOB02",
                                                          "GOTO JOB00",
                                                          ":END",
                                                          "ECHO \nDARO Terminated",
                                                      }));
}

TEST(JobBatchTest, EachClassHasItsOwnBlock) {
  struct Case {
    state::JobEntry job;
    std::vector<std::string> block;
  };
  // With a single queued job the next label is JOB02 and the one before is JOB00, so these three
  // lines are the same for each case that calls the loader.
  const std::vector<std::string> ifLines = {
      "IF ERRORLEVEL 3 GOTO JOB00", "IF ERRORLEVEL 2 GOTO JOB02", "IF ERRORLEVEL 1 GOTO JOB00"};
  // Puts a block together as head, the three IF lines, then tail. Both vectors are taken by value,
  // so head can grow and be returned without touching the caller's lists.
  auto with = [&](std::vector<std::string> head, std::vector<std::string> tail) {
    head.insert(head.end(), ifLines.begin(), ifLines.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  // CLS and EXIT make no loader call and so carry no IF lines. The others differ in the loader's
  // first argument and in whether a start line follows: a program is started by the batch after
  // the IF lines, while for RUN.BAT and the loader itself the block ends with them.
  const Case cases[] = {
      {{"CLS", ""}, {"CLS"}},
      {{"EXIT", ""}, {"GOTO END"}},
      {{"DIR A:", ""}, with({"ECHO \nDIR A:", "CD C:\\QUEUE", "C:KIPA 1"}, {"DIR A:"})},
      // A batch file is started by the loader: no command line, parameters with their blank.
      {{"B:RUN.BAT X", ""},
       with({"ECHO \nLoading B:RUN.BAT X", "CD C:\\QUEUE", "C:KIPA 3,B:,,\\,RUN.BAT, X"}, {})},
      // The loader itself, with its own parameters.
      {{"C:\\QUEUE\\KIPA.EXE 9", ""}, with({"CD C:\\QUEUE", "C:KIPA 9"}, {})},
      // "*" is any medium: no label goes to the loader; a real label does.
      {{"A:STOCK.EXE", "*"},
       with({"ECHO \nLoading A:STOCK.EXE", "CD C:\\QUEUE", "C:KIPA 2,A:,,\\,STOCK.EXE"},
            {"A:STOCK.EXE"})},
      {{"A:STOCK.EXE", "PAYDISK"},
       with({"ECHO \nLoading A:STOCK.EXE", "CD C:\\QUEUE", "C:KIPA 2,A:,PAYDISK,\\,STOCK.EXE"},
            {"A:STOCK.EXE"})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlockOfJob1(Compose({c.job})), DosLines(c.block)) << c.job.command;
  }
}

TEST(JobBatchTest, LabelsKeepTwoDigitsUpToTheLastJob) {
  struct Case {
    int jobs;
    const char* lastJob;
    const char* beforeLast;
    const char* lastLabel;
  };
  // Nine jobs put the change from a leading zero to two real digits at the closing label, JOB09 to
  // JOB10. Twenty jobs do the same check with two digits throughout.
  for (const Case& c : {Case{9, "JOB09", "JOB08", "JOB10"}, Case{20, "JOB20", "JOB19", "JOB21"}}) {
    std::vector<state::JobEntry> queued(static_cast<std::size_t>(c.jobs), {"CLS", ""});
    // Only an entry that goes through the loader has IF lines. The last CLS is therefore replaced
    // by a program, or there would be no jumps to look at in the last block.
    queued.back() = {"C:\\UTIL\\TODAY.EXE", ""};
    std::string batch = Compose(queued);
    // From job 0, "again" is the last job.
    EXPECT_NE(batch.find("IF ERRORLEVEL 1 GOTO " + std::string(c.lastJob) + "\r\nC:DARO.EXE\r\n"),
              std::string::npos);
    // The last job skips to the last label and goes back to the one before it.
    EXPECT_TRUE(batch.ends_with("IF ERRORLEVEL 2 GOTO " + std::string(c.lastLabel) +
                                "\r\nIF ERRORLEVEL 1 GOTO " + c.beforeLast +
                                "\r\nC:TODAY.EXE\r\n:" + c.lastLabel +
                                "\r\nGOTO JOB00\r\n:END\r\nECHO \nDARO Terminated\r\n"))
        << batch;
  }
}

// COMMAND.COM goes on reading a batch file at a remembered byte offset, and the shell started by
// job 0 replaces the file while it runs. The text up to :JOB01 must keep its length, or reading
// would resume in the middle of a line. The two-digit labels see to that: the jump to the last job
// reads JOB01 for one entry and JOB20 for twenty.
TEST(JobBatchTest, TheShellsPartIsTheSameLengthWhateverIsQueued) {
  // The colon keeps the search from stopping at a "GOTO JOB01" inside the shell's own block. With
  // an empty queue, :JOB01 is the closing label.
  auto shellsPart = [](const std::string& batch) { return batch.substr(0, batch.find(":JOB01")); };
  std::string alone = shellsPart(Compose({}));
  EXPECT_EQ(shellsPart(Compose({{"CLS", ""}})).size(), alone.size());
  EXPECT_EQ(shellsPart(Compose(std::vector<state::JobEntry>(20, {"CLS", ""}))).size(),
            alone.size());
}

}  // namespace
}  // namespace dispatch
