#include "signoff/message_queue_watch.hpp"

namespace signoff {

// Placeholder until the message-queue watch is built.
WatchResult CheckMessageQueueDay(core::Shell&) {
  return WatchResult::kNothingToDo;
}

}  // namespace signoff
