#pragma once
// The daily check that the message queue was brought up to date today; when it was not and no
// job waits, the message utility is queued as the only job for the job batch writer.

#include "state/shell.hpp"

namespace signoff {

enum class WatchResult {
  kNothingToDo,
  kNoticeShown,  // "MSGQ Update Required - JOBQ Active" on the message line
  kDispatch,     // the message utility is queued: go to the job batch writer
};

WatchResult CheckMessageQueueDay(state::Shell& shell);

}  // namespace signoff
