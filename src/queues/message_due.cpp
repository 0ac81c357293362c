/*
 * Tells whether a message's time has come, comparing minutes only when the hours are equal.
 */
#include "queues/message_due.hpp"

namespace queues {

bool IsMessageDue(const state::MessageRecord& message, int hour, int minute) {
  return message.dueHour < hour || (message.dueHour == hour && message.dueMinute <= minute);
}

}  // namespace queues
