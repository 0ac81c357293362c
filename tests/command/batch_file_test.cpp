/*
 * Checks how a batch file is cut into lines, by two readers that must agree: ReadBatchLine, which
 * opens the file anew for every line, and BatchSnapshot, which splits text read once. Both take a
 * byte offset and return the line with the offset of the next, or nothing at the end. Further
 * tests rewrite the file between two reads.
 */
#include "command/batch_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "support/temporary_directory.hpp"

namespace {

class BatchFileTest : public ::testing::Test {
 protected:
  // The temporary stream is closed at the end of the statement, so the bytes are in the file
  // before a reader opens it. Binary mode keeps CR and LF as given.
  void Write(const std::string& bytes) { std::ofstream(file_, std::ios::binary) << bytes; }
  // All lines from the start, each read with the file opened anew.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::uint64_t offset = 0;
    while (auto line = command::ReadBatchLine(file_, offset)) {
      lines.push_back(line->text);
      offset = line->nextOffset;
    }
    return lines;
  }
  // All lines from the start, split from the text as read whole at once.
  std::vector<std::string> SnapshotLines() {
    command::BatchSnapshot snapshot(file_);
    std::vector<std::string> lines;
    std::uint64_t offset = 0;
    while (auto line = snapshot.Line(offset)) {
      lines.push_back(line->text);
      offset = line->nextOffset;
    }
    return lines;
  }

  testing_machine::TemporaryDirectory directory_;
  // Must stay below directory_, whose path it needs when it is initialized.
  std::filesystem::path file_ = directory_.path() / "JOB.BAT";
};

TEST_F(BatchFileTest, LinesEndAtCrAndAtLfOnlyWhereThereIsNoCr) {
  // Whether LF ends a line is decided from the current offset onward: in "A\r\nB\nC\n" the first
  // line ends at the CR, and as no CR follows, B and C end at their LFs. The 5000-character row
  // puts the CR far behind the LF, so the search must go on to the end of the text.
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"ECHO A\r\nECHO B\r\n", {"ECHO A", "ECHO B"}},
      {"ECHO \nLoading X\r\nGOTO JOB00\r\n", {"ECHO \nLoading X", "GOTO JOB00"}},
      {"ECHO A\nECHO B\n", {"ECHO A", "ECHO B"}},
      {"ECHO A\rECHO B\r", {"ECHO A", "ECHO B"}},
      {"ECHO A\r\n\r\nECHO B", {"ECHO A", "", "ECHO B"}},
      {"ECHO A\r\n\x1A"
       "ECHO B\r\n",
       {"ECHO A"}},
      {"ECHO A\x1A\r\n", {"ECHO A"}},
      {"", {}},
      {std::string(700, 'x') + "\r\nY", {std::string(700, 'x'), "Y"}},  // past one read
      {"A\nB\nC\rD", {"A\nB\nC", "D"}},
      {"A\r\nB\nC\n", {"A", "B", "C"}},
      {"A\nB\x1A\r", {"A", "B"}},  // a CR after the end does not count
      {std::string(5000, 'x') + "\n" + std::string(5000, 'y') + "\r",
       {std::string(5000, 'x') + "\n" + std::string(5000, 'y')}},
  };
  for (const Case& c : cases) {
    Write(c.bytes);
    EXPECT_EQ(Lines(), c.lines) << c.bytes;
    EXPECT_EQ(SnapshotLines(), c.lines) << c.bytes;
  }
}

TEST_F(BatchFileTest, AFileRewrittenBetweenLinesIsReadOnAtTheSameOffset) {
  Write("ECHO OFF\r\nDARO\r\nECHO old\r\n");
  auto first = command::ReadBatchLine(file_, 0);
  auto second = command::ReadBatchLine(file_, first->nextOffset);
  ASSERT_EQ(second->text, "DARO");
  Write("ECHO OFF\r\nDARO\r\n:JOB01\r\nECHO new\r\n");
  // The first two lines take 10 + 6 = 16 bytes in both versions, so offset 16 now falls on :JOB01.
  auto third = command::ReadBatchLine(file_, second->nextOffset);
  EXPECT_EQ(third->text, ":JOB01");
  EXPECT_THROW(command::ReadBatchLine(directory_.path() / "NONE.BAT", 0), std::system_error);
  EXPECT_THROW(command::BatchSnapshot(directory_.path() / "NONE.BAT"), std::system_error);
}

TEST_F(BatchFileTest, ALinuxFileThatGainsACrIsReadByItsNewText) {
  Write("A\nB\nC\n");
  auto first = command::ReadBatchLine(file_, 0);
  ASSERT_EQ(first->text, "A");
  Write("A\nB\nC\r\n");
  // Reading resumes at offset 2, where a CR now lies ahead, so the LF after B has become part of
  // the line.
  EXPECT_EQ(command::ReadBatchLine(file_, first->nextOffset)->text, "B\nC");
}

}  // namespace
