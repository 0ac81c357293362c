#pragma once
// A timed message of the message store: due on a date at a minute, for one recipient, under a
// record number that the shell shows and operators use to remove it.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace telo {

constexpr int kMaxRecordNumber = 32767;  // the message block holds it in 15 bits
constexpr std::size_t kMaxRecipientLength = 10;
constexpr std::size_t kMaxTextLength = 70;

// Input that no message may hold; the text says what is wrong.
class MessageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Date {
  int year = 0, month = 0, day = 0;
  auto operator<=>(const Date&) const = default;
};

struct TimeOfDay {
  int hour = 0, minute = 0;
  auto operator<=>(const TimeOfDay&) const = default;
};

struct Message {
  int record = 0;
  Date date;
  TimeOfDay due;
  std::string recipient;
  std::string text;
};

// "HH:MM" (or "H:MM"), 00:00..23:59.
TimeOfDay ParseTimeOfDay(const std::string& text);
// "YYYY-MM-DD", a day that exists.
Date ParseDate(const std::string& text);
bool IsValidDate(const Date& date);

// Each returns its argument, or throws a MessageError that names the field.
const std::string& CheckRecipient(const std::string& recipient);
const std::string& CheckText(const std::string& text);
int CheckRecordNumber(long long record);

std::string FormatDate(const Date& date);       // YYYY-MM-DD
std::string FormatTime(const TimeOfDay& time);  // HH:MM

}  // namespace telo
