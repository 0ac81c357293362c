#pragma once
// The operator's timed messages and the record numbers they go by.

#include <optional>
#include <vector>

#include "telo/message.hpp"

namespace telo {

struct MessageStore {
  // The record number given last; the next message gets the first free one after it, so a
  // number just removed does not come back at once.
  int lastRecord = 0;
  std::vector<Message> messages;
};

// Gives `message` a free record number, keeps it, and returns the number. A store that
// holds a message under every number is refused with a MessageError.
int AddMessage(MessageStore& store, Message message);
// Removes the message with this record number; false when there is none.
bool RemoveMessage(MessageStore& store, int record);
std::optional<Message> FindMessage(const MessageStore& store, int record);

// The messages due on `date`, earliest first; those due at the same minute by record number.
std::vector<Message> MessagesOn(const MessageStore& store, const Date& date);
// All messages by due date and time.
std::vector<Message> MessagesInOrder(const MessageStore& store);

}  // namespace telo
