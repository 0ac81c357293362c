/*
 * Hands out record numbers and finds, removes and sorts the messages of a store held in memory.
 * Nothing here touches the disk: callers read the store first and write it back after a change.
 * The queries return copies, so the store keeps its own order.
 */
#include "telo/message_store.hpp"

#include <algorithm>
#include <set>
#include <tuple>

namespace telo {
namespace {

// Record numbers are unique within a store, so messages due at the same minute still have a fixed
// order.
bool DueEarlier(const Message& a, const Message& b) {
  return std::tie(a.date, a.due, a.record) < std::tie(b.date, b.due, b.record);
}

}  // namespace

int AddMessage(MessageStore& store, Message message) {
  std::set<int> used;
  for (const Message& held : store.messages) used.insert(held.record);
  int candidate = store.lastRecord;
  for (int tried = 0; tried < kMaxRecordNumber; ++tried) {
    // Numbers run 1 to 32767 and wrap: after 32766 comes 32767, and 32767 % 32767 + 1 gives 1.
    candidate = candidate % kMaxRecordNumber + 1;
    if (used.contains(candidate)) continue;
    message.record = candidate;
    store.lastRecord = candidate;
    store.messages.push_back(std::move(message));
    return candidate;
  }
  throw MessageError("the message store is full: every record number is in use");
}

bool RemoveMessage(MessageStore& store, int record) {
  return std::erase_if(store.messages, [record](const Message& m) { return m.record == record; }) >
         0;
}

std::optional<Message> FindMessage(const MessageStore& store, int record) {
  auto found = std::ranges::find(store.messages, record, &Message::record);
  if (found == store.messages.end()) return std::nullopt;
  return *found;
}

std::vector<Message> MessagesOn(const MessageStore& store, const Date& date) {
  std::vector<Message> today;
  for (const Message& message : store.messages) {
    if (message.date == date) today.push_back(message);
  }
  std::sort(today.begin(), today.end(), DueEarlier);
  return today;
}

std::vector<Message> MessagesInOrder(const MessageStore& store) {
  std::vector<Message> all = store.messages;
  std::sort(all.begin(), all.end(), DueEarlier);
  return all;
}

}  // namespace telo
