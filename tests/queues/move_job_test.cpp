#include "queues/move_job.hpp"

#include <gtest/gtest.h>

#include <string>

namespace queues {
namespace {

using state::JobQueue;

// Slots 1.. hold one job for each letter, each with a volume label of its own letter.
JobQueue QueueOf(const std::string& letters) {
  JobQueue queue;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] == '_') continue;  // a free slot
    queue[i + 1] = {std::string(1, letters[i]), std::string("VOL") + letters[i]};
  }
  return queue;
}

// The letters of slots 1..20, "_" for a free slot, without the free slots at the end; "!" for a
// job whose volume label has not travelled with it.
std::string LettersOf(const JobQueue& queue) {
  std::string letters;
  for (std::size_t n = 1; n < queue.size(); ++n) {
    const state::JobEntry& job = queue[n];
    if (job.command.empty()) {
      letters += job.volumeId.empty() ? '_' : '!';
    } else {
      letters += job.volumeId == "VOL" + job.command ? job.command : "!";
    }
  }
  return letters.erase(letters.find_last_not_of('_') + 1);
}

struct Move {
  std::string before;
  int jobCount, from, to;
  std::string after;
};

TEST(MoveJobTest, MovesOneJobAndTheOnesBetweenCloseUpTowardItsOldPlace) {
  const Move moves[] = {
      {"ABCDE", 5, 3, 1, "CABDE"},
      {"ABCDE", 5, 1, 5, "BCDEA"},
      {"ABCDE", 5, 4, 2, "ADBCE"},
      {"ABCDE", 5, 2, 4, "ACDBE"},
      {"ABCDE", 5, 2, 2, "ABCDE"},
      {"ABCDEFGHIJKLMNOPQRST", 20, 20, 1, "TABCDEFGHIJKLMNOPQRS"},
      {"ABCDEFGHIJKLMNOPQRST", 20, 1, 20, "BCDEFGHIJKLMNOPQRSTA"},
      // A deletion empties a slot and lowers the count; moving job 1 to place 1 closes the gap.
      {"A_CDE", 4, 1, 1, "ACDE"},
      {"_BCDE", 4, 1, 1, "BCDE"},
      {"ABCD_", 4, 1, 1, "ABCD"},
      {"_", 0, 1, 1, ""},
      // Places outside the queue move nothing.
      {"ABC", 3, 0, 1, "ABC"},
      {"ABC", 3, 2, 4, "ABC"},
  };
  for (const Move& move : moves) {
    JobQueue moved = MoveJob(QueueOf(move.before), move.jobCount, move.from, move.to);
    EXPECT_EQ(LettersOf(moved), move.after) << move.before << " " << move.from << "-" << move.to;
  }
}

TEST(MoveJobTest, LeavesSlotZeroAlone) {
  JobQueue queue = QueueOf("ABC");
  queue[0] = {"C:\\DARO\\DARO.EXE", "DAROC"};
  JobQueue moved = MoveJob(queue, 3, 3, 1);
  EXPECT_EQ(moved[0].command, "C:\\DARO\\DARO.EXE");
  EXPECT_EQ(moved[0].volumeId, "DAROC");
}

}  // namespace
}  // namespace queues
