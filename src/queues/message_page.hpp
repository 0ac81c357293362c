#pragma once
// The message list in pages of the message queue screen: the records from a page start on, up
// to the end marker or the block's last record.

#include <vector>

#include "state/resident_area.hpp"

namespace queues {

constexpr int kMessagesPerPage = 18;

struct MessagePage {
  std::vector<state::MessageRecord> messages;  // at most kMessagesPerPage
  // The record after the page, or ResidentArea::kMessageRecords when the list ends on it.
  int nextRecord = state::ResidentArea::kMessageRecords;
};

// Reads the block afresh: the loader and the message utility change it while the shell runs.
MessagePage ReadMessagePage(const state::ResidentArea& area, int pageStart);

}  // namespace queues
