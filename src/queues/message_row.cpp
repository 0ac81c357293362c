/*
 * Builds a row by laying each formatted field over a line of blanks at a fixed offset, counted
 * from 0.
 */
#include "queues/message_row.hpp"

#include <cstdio>

namespace queues {
namespace {

constexpr std::size_t kRowLength = 79;
constexpr std::size_t kRecipientAt = 16;
constexpr std::size_t kTimeAt = 38;
constexpr std::size_t kRecordAt = 56;

// Text running past the end lengthens the row, hence the final cut to kRowLength; within it, a
// later field overwrites an earlier one.
void Place(std::string& row, std::size_t at, const std::string& text) {
  row.replace(at, text.size(), text);
}

}  // namespace

std::string MessageRowText(const state::MessageRecord& message) {
  std::string row(kRowLength, ' ');
  Place(row, kRecipientAt, message.recipient);
  char time[16];
  std::snprintf(time, sizeof time, "%02d:%02d", message.dueHour, message.dueMinute);
  Place(row, kTimeAt, time);
  char record[16];
  std::snprintf(record, sizeof record, "%5d", message.recordNumber);
  Place(row, kRecordAt, record);
  // A damaged record's bytes may spell more digits than the columns hold.
  row.resize(kRowLength);
  return row;
}

}  // namespace queues
