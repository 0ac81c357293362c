/*
 * Tests the message store in memory: how record numbers are given out, what happens when none is
 * left, and the order in which messages are listed. Where a test needs a special state, it sets
 * lastRecord or the messages directly instead of going through AddMessage.
 */
#include "telo/message_store.hpp"

#include <gtest/gtest.h>

namespace telo {
namespace {

// The record number 0 is only a placeholder, as AddMessage chooses the number and returns it.
Message At(Date date, TimeOfDay due, std::string recipient = "SMITH") {
  return Message{0, date, due, std::move(recipient), "text"};
}

constexpr Date kToday{2026, 12, 22};

TEST(MessageStore, RecordNumbersAreNotGivenAgainSoon) {
  MessageStore store;
  EXPECT_EQ(AddMessage(store, At(kToday, {10, 0})), 1);
  EXPECT_EQ(AddMessage(store, At(kToday, {10, 0})), 2);
  EXPECT_EQ(AddMessage(store, At(kToday, {10, 0})), 3);
  EXPECT_TRUE(RemoveMessage(store, 3));
  EXPECT_FALSE(RemoveMessage(store, 3));
  // The highest number left is 2, yet 4 comes next: numbering goes on from the last one given.
  EXPECT_EQ(AddMessage(store, At(kToday, {10, 0})), 4);
  ASSERT_EQ(store.messages.size(), 3u);
}

TEST(MessageStore, NumbersWrapPastTheHighestToTheFirstFree) {
  MessageStore store;
  store.lastRecord = kMaxRecordNumber - 1;
  store.messages.push_back(Message{1, kToday, {9, 0}, "A", "x"});
  // The highest number is still free and is given first. Counting then starts over at 1, which is
  // taken, so 2 follows.
  EXPECT_EQ(AddMessage(store, At(kToday, {10, 0})), kMaxRecordNumber);
  EXPECT_EQ(AddMessage(store, At(kToday, {10, 0})), 2);
}

TEST(MessageStore, AFullStoreRefusesAnotherMessage) {
  MessageStore store;
  for (int record = 1; record <= kMaxRecordNumber; ++record) {
    store.messages.push_back(Message{record, kToday, {9, 0}, "A", "x"});
  }
  EXPECT_THROW(AddMessage(store, At(kToday, {10, 0})), MessageError);
  // A refused message must leave the store as it was.
  EXPECT_EQ(store.messages.size(), static_cast<std::size_t>(kMaxRecordNumber));
}

TEST(MessageStore, ADaysMessagesComeInTheOrderTheyFallDue) {
  MessageStore store;
  // Records 7 and 2 fall due at the same minute; the lower number comes first although it was
  // stored later.
  store.messages = {
      Message{5, kToday, {14, 0}, "LATE", "x"},
      Message{6, {2026, 12, 23}, {8, 0}, "NEXT", "x"},
      Message{7, kToday, {9, 30}, "SECOND", "x"},
      Message{2, kToday, {9, 30}, "FIRST", "x"},
      Message{9, {2026, 12, 21}, {8, 0}, "PAST", "x"},
  };
  std::vector<Message> today = MessagesOn(store, kToday);
  ASSERT_EQ(today.size(), 3u);
  EXPECT_EQ(today[0].recipient, "FIRST");
  EXPECT_EQ(today[1].recipient, "SECOND");
  EXPECT_EQ(today[2].recipient, "LATE");
  std::vector<Message> all = MessagesInOrder(store);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all.front().recipient, "PAST");
  // The date counts before the time: NEXT is due at 08:00, earlier in the day than today's
  // messages, but comes last.
  EXPECT_EQ(all.back().recipient, "NEXT");
}

}  // namespace
}  // namespace telo
