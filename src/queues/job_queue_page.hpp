#pragma once
// What the job queue screen draws on the active page: its fixed parts (the frame titled JOBQ
// and the column titles on row 3) and the list of jobs, 18 to a page on rows 5..22.

#include "state/shell.hpp"

namespace queues {

constexpr int kJobsPerPage = 18;

void DrawJobQueueFrame(state::Shell& shell);
// The separator line on row 4 and jobs `firstListed` .. firstListed + 17, as far as the queue
// reaches; the rows below the last job are blanked. Gives the number after the last job listed.
int DrawJobList(state::Shell& shell, int firstListed);

}  // namespace queues
