#pragma once
// Changing the order of the job queue: slots 1..jobCount hold the jobs in the order in which
// they run, without gaps.

#include "state/job_entry.hpp"

namespace queues {

// The queue with job `from` moved to place `to` (both 1..jobCount): the jobs between them keep
// their order and each move one place toward `from`; no other job moves. Then every free slot
// (an empty command text) goes behind the jobs, so that with from = to a slot emptied by a
// deletion is closed up. Places outside 1..jobCount move nothing.
state::JobQueue MoveJob(state::JobQueue queue, int jobCount, int from, int to);

}  // namespace queues
