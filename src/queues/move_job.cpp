#include "queues/move_job.hpp"

#include <algorithm>

namespace queues {

using state::JobEntry;
using state::kMaxJobs;

state::JobQueue MoveJob(state::JobQueue queue, int jobCount, int from, int to) {
  auto slot = [&](int n) { return queue.begin() + n; };
  auto listed = [&](int n) { return n >= 1 && n <= std::min(jobCount, kMaxJobs); };
  if (listed(from) && listed(to)) {
    if (from < to) std::rotate(slot(from), slot(from + 1), slot(to + 1));
    if (to < from) std::rotate(slot(to), slot(from), slot(from + 1));
  }
  // The texts of a slot travel together, so a volume label never stays behind its command.
  std::stable_partition(slot(1), slot(kMaxJobs + 1),
                        [](const JobEntry& job) { return !job.command.empty(); });
  return queue;
}

}  // namespace queues
