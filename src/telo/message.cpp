/*
 * Turns typed words into times, dates and checked message fields, and formats dates and times for
 * output. The parsers test the shape of the text first, convert the digits next and check the
 * range last. Whatever fails throws a MessageError that says what was expected. The field checks
 * hand their argument back, so a caller can check and assign in one expression.
 */
#include "telo/message.hpp"

#include <cctype>
#include <chrono>
#include <cstdio>

namespace telo {
namespace {

// A range that reaches past the end of the text is false, not an error. The cast matters because
// isdigit is undefined for negative char values.
bool AllDigits(const std::string& text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  for (std::size_t i = from; i < from + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Call it only on a range AllDigits has accepted: std::stoi throws when it finds no digits. The
// callers pass at most four, so the value fits an int.
int Number(const std::string& text, std::size_t from, std::size_t count) {
  return std::stoi(text.substr(from, count));
}

// The block and the terminal show these bytes as they are: printable ASCII only.
bool IsPrintable(const std::string& text) {
  // Bytes above 0x7F are refused whether char is signed or not: they are negative and fail the
  // first test, or too large for the second.
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// An empty text counts as blank too.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

TimeOfDay ParseTimeOfDay(const std::string& text) {
  std::size_t colon = text.find(':');
  // For "9:05" the colon is at 1 and the size is 4, which is 1 + 3. "9:5" is one short and is
  // refused.
  bool shaped = (colon == 1 || colon == 2) && text.size() == colon + 3 &&
                AllDigits(text, 0, colon) && AllDigits(text, colon + 1, 2);
  if (shaped) {
    TimeOfDay time{Number(text, 0, colon), Number(text, colon + 1, 2)};
    if (time.hour <= 23 && time.minute <= 59) return time;
  }
  throw MessageError("'" + text + "' is not a time of day HH:MM (00:00 to 23:59)");
}

bool IsValidDate(const Date& date) {
  // ok() knows month lengths and leap years, so 2023-02-29 fails. The year limits keep FormatDate
  // to four digits.
  return std::chrono::year_month_day{std::chrono::year{date.year},
                                     std::chrono::month{static_cast<unsigned>(date.month)},
                                     std::chrono::day{static_cast<unsigned>(date.day)}}
             .ok() &&
         date.year >= 1 && date.year <= 9999;
}

Date ParseDate(const std::string& text) {
  bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' && AllDigits(text, 0, 4) &&
                AllDigits(text, 5, 2) && AllDigits(text, 8, 2);
  if (shaped) {
    Date date{Number(text, 0, 4), Number(text, 5, 2), Number(text, 8, 2)};
    if (IsValidDate(date)) return date;
  }
  throw MessageError("'" + text + "' is not a date YYYY-MM-DD");
}

const std::string& CheckRecipient(const std::string& recipient) {
  if (IsBlank(recipient) || recipient.size() > kMaxRecipientLength || !IsPrintable(recipient)) {
    throw MessageError("the recipient '" + recipient + "' is not 1 to " +
                       std::to_string(kMaxRecipientLength) + " printable ASCII characters");
  }
  return recipient;
}

const std::string& CheckText(const std::string& text) {
  if (IsBlank(text) || text.size() > kMaxTextLength || !IsPrintable(text)) {
    throw MessageError("the message text must be 1 to " + std::to_string(kMaxTextLength) +
                       " printable ASCII characters");
  }
  return text;
}

// The parameter is wide so that a 64-bit number from the store file is checked before it is
// narrowed.
int CheckRecordNumber(long long record) {
  if (record < 1 || record > kMaxRecordNumber) {
    throw MessageError("the record number " + std::to_string(record) + " is not 1 to " +
                       std::to_string(kMaxRecordNumber));
  }
  return static_cast<int>(record);
}

std::string FormatDate(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string FormatTime(const TimeOfDay& time) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
  return text;
}

}  // namespace telo
