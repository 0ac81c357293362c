#pragma once
// When a queued message is due.

#include "state/resident_area.hpp"

namespace queues {

// A message is due from its minute to the end of the day: the test does not wrap at midnight,
// so at 00:10 a message of 23:50 is not due.
bool IsMessageDue(const state::MessageRecord& message, int hour, int minute);

}  // namespace queues
