#pragma once
// The job queue screen on video page 2: the jobs queued in Queue mode, 18 to a page, where the
// operator changes their order (F5), deletes one (F6) or releases the queue to the job batch
// writer (Alt+F8), which runs them in the order shown.

#include "state/screen_id.hpp"
#include "state/shell.hpp"

namespace queues {

// Leaves for the main menu, or for the job batch writer when the queue is released. An empty
// queue is reported (JOBQ Empty) and the main menu comes back at once.
state::ScreenId ShowJobQueueScreen(state::Shell& shell);

}  // namespace queues
