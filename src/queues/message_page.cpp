/*
 * Collects one page of message records, stopping early at the end of the list.
 */
#include "queues/message_page.hpp"

namespace queues {

using state::ResidentArea;

MessagePage ReadMessagePage(const ResidentArea& area, int pageStart) {
  MessagePage page;
  for (int k = pageStart; k < pageStart + kMessagesPerPage; ++k) {
    if (k >= ResidentArea::kMessageRecords) return page;
    state::MessageRecord message = area.ReadMessageRecord(k);
    // The end marker stands in the minute field, so it is tested before the record is added.
    if (message.dueMinute == ResidentArea::kEndOfMessages) return page;
    page.messages.push_back(message);
  }
  // Reached only by a full page; the early returns keep the default, which means no further page.
  page.nextRecord = pageStart + kMessagesPerPage;
  return page;
}

}  // namespace queues
