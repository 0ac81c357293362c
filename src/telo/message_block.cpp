/*
 * Writes one day's messages into the resident image as fixed-size records and sets the status byte
 * that sums them up. FillTodaysMessages picks the day's messages from the store and passes them to
 * FillMessageBlock, which does the writing. The layout has to match what
 * ResidentArea::ReadMessageRecord takes apart.
 */
#include "telo/message_block.hpp"

#include <algorithm>

#include "hardware/resident_layout.hpp"

namespace telo {
namespace {

namespace layout = pc::resident;

constexpr std::uint8_t kEndOfList = 0xFF;

void WriteRecord(const Message& message, std::span<std::uint8_t> record) {
  record[0] = static_cast<std::uint8_t>(message.due.minute);
  record[1] = static_cast<std::uint8_t>(message.due.hour);
  // A short recipient is padded with blanks to the full ten characters, and a longer one would be
  // cut there.
  for (std::size_t i = 0; i < kMaxRecipientLength; ++i) {
    record[2 + i] = i < message.recipient.size() ? message.recipient[i] : ' ';
  }
  // Low byte first: record 300 is stored as 44 and 1.
  record[12] = static_cast<std::uint8_t>(message.record & 0xFF);
  record[13] = static_cast<std::uint8_t>(message.record >> 8);
  record[14] = 0;
}

MessageStatus StatusOf(const std::vector<Message>& listed, const TimeOfDay& now) {
  if (listed.empty()) return MessageStatus::kNone;
  bool anyDue = std::any_of(listed.begin(), listed.end(),
                            [&](const Message& message) { return IsDue(message.due, now); });
  return anyDue ? MessageStatus::kDue : MessageStatus::kPending;
}

}  // namespace

void FillMessageBlock(const std::vector<Message>& today, const TimeOfDay& now,
                      std::span<std::uint8_t> resident) {
  auto block = resident.subspan(layout::kMessageBlockOffset, layout::kMessageBlockSize);
  // Messages beyond the block's capacity are left out in the order given, and they do not count
  // for the status either.
  std::size_t count = std::min(today.size(), layout::kMessageRecords);
  std::vector<Message> listed(today.begin(), today.begin() + static_cast<std::ptrdiff_t>(count));
  // The end marker goes in behind the records it ends, once they are written.
  for (std::size_t k = 0; k < count; ++k) {
    WriteRecord(listed[k],
                block.subspan(k * layout::kMessageRecordSize, layout::kMessageRecordSize));
  }
  // A full block has no room for a marker, so readers must also stop at the record limit. With two
  // records of 15 bytes the marker goes to byte 30, where a minute would stand, and zeros wipe
  // whatever an earlier, longer list left behind it.
  if (count < layout::kMessageRecords) {
    std::size_t end = count * layout::kMessageRecordSize;
    block[end] = kEndOfList;
    std::fill(block.begin() + static_cast<std::ptrdiff_t>(end) + 1, block.end(), 0);
  }
  resident[layout::kMessageStatus] = static_cast<std::uint8_t>(StatusOf(listed, now));
}

void FillTodaysMessages(const MessageStore& store, const pc::DateTime& now,
                        std::span<std::uint8_t> resident) {
  // Date and time come from the same reading of the clock, so the list and its status cannot fall
  // on different sides of midnight.
  FillMessageBlock(MessagesOn(store, Date{now.year, now.month, now.day}),
                   TimeOfDay{now.hour, now.minute}, resident);
}

}  // namespace telo
