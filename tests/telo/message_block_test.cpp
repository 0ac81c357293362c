/*
 * Checks the bytes that FillMessageBlock writes into the resident area for a day's messages at a
 * given time. The tests pass a list and a time, then read the 15-byte records and the status byte
 * back from the buffer.
 */
#include "telo/message_block.hpp"

#include <gtest/gtest.h>

#include <array>

#include "hardware/resident_layout.hpp"

namespace telo {
namespace {

namespace layout = pc::resident;

class MessageBlockTest : public ::testing::Test {
 protected:
  std::span<std::uint8_t> Record(std::size_t k) {
    return std::span(resident_).subspan(layout::kMessageBlockOffset + 15 * k, 15);
  }
  std::uint8_t Status() const { return resident_[layout::kMessageStatus]; }

  // Filled with a byte that no field holds, so every byte written shows.
  std::array<std::uint8_t, layout::kFileSize> resident_ = [] {
    std::array<std::uint8_t, layout::kFileSize> bytes;
    bytes.fill(0xAA);
    return bytes;
  }();
};

TEST_F(MessageBlockTest, RecordsHoldTheDueTimeThePaddedRecipientAndTheNumber) {
  std::vector<Message> today = {Message{300, {}, {9, 5}, "SMITH", "x"},
                                Message{7, {}, {14, 59}, "ABCDEFGHIJ", "y"}};
  FillMessageBlock(today, {8, 0}, resident_);
  // The minute comes before the hour, the name is padded to ten characters, and the number follows
  // low byte first: 300 is 1 * 256 + 44, hence 44, 1.
  const std::uint8_t first[15] = {5, 9, 'S', 'M', 'I', 'T', 'H', ' ', ' ', ' ', ' ', ' ', 44, 1, 0};
  EXPECT_TRUE(std::equal(first, first + 15, Record(0).begin()));
  EXPECT_EQ(Record(1)[0], 59);
  EXPECT_EQ(Record(1)[1], 14);
  EXPECT_EQ(std::string(Record(1).begin() + 2, Record(1).begin() + 12), "ABCDEFGHIJ");
  EXPECT_EQ(Record(1)[12], 7);
  // Two messages fill records 0 and 1, so the end marker stands in the first byte of record 2.
  EXPECT_EQ(Record(2)[0], 0xFF);
  // What an earlier, longer list left behind the end is cleared; the main block is not touched.
  EXPECT_EQ(Record(49)[14], 0);
  EXPECT_EQ(resident_[layout::kMessageQueueDay], 0xAA);
  EXPECT_EQ(resident_[layout::kMessageBlockOffset + layout::kMessageBlockSize], 0xAA);
}

TEST_F(MessageBlockTest, FiftyRecordsAtMostAndThenNoEndMarker) {
  std::vector<Message> today;
  for (int i = 0; i < 51; ++i) today.push_back(Message{i + 1, {}, {8, i}, "A", "x"});
  FillMessageBlock(today, {0, 0}, resident_);
  // Message i has minute i and number i + 1, so the last record holds 49 and 50; the 51st message
  // is dropped.
  EXPECT_EQ(Record(49)[0], 49);
  EXPECT_EQ(Record(49)[12], 50);
  EXPECT_EQ(resident_[layout::kMessageBlockOffset + layout::kMessageBlockSize], 0xAA);

  today.resize(layout::kMessageRecords);
  FillMessageBlock(today, {0, 0}, resident_);
  EXPECT_EQ(Record(49)[12], 50);
}

TEST_F(MessageBlockTest, StatusIsNoneAnEmptyListPendingBeforeTheFirstDueTimeThenDue) {
  FillMessageBlock({}, {12, 0}, resident_);
  EXPECT_EQ(Status(), 0);
  EXPECT_EQ(Record(0)[0], 0xFF);

  std::vector<Message> today = {Message{1, {}, {10, 30}, "A", "x"},
                                Message{2, {}, {11, 0}, "B", "x"}};
  struct Case {
    TimeOfDay now;
    int status;
  };
  // The first due time, 10:30, decides, and that minute itself counts as due. 9:59 comes after a
  // due case: the status must go back to 1, and its minutes, larger than 30, must not outweigh the
  // earlier hour.
  for (Case c : {Case{{0, 0}, 1}, Case{{10, 29}, 1}, Case{{10, 30}, 2}, Case{{9, 59}, 1},
                 Case{{23, 59}, 2}}) {
    FillMessageBlock(today, c.now, resident_);
    EXPECT_EQ(Status(), c.status) << FormatTime(c.now);
  }
}

}  // namespace
}  // namespace telo
