#pragma once
// What the operator types to change the order of the job queue: "3-1" moves job 3 to place 1.

#include <optional>
#include <string_view>

namespace queues {

struct SequenceChange {
  int from = 0;
  int to = 0;
};

// The decimal number at the start of `text`: digits with an optional decimal point, read until
// a character that cannot continue it, and rounded to the nearest whole number, halves up
// ("2.5" is 3). An empty or unreadable text is 0.
int ReadRoundedNumber(std::string_view text);

// The numbers before and after the first "-", each read as ReadRoundedNumber reads them, so
// "2.5-1" is 3 and 1; nothing when the text holds no "-". The numbers are not checked.
std::optional<SequenceChange> ReadSequenceChange(std::string_view text);

}  // namespace queues
