#include "queues/sequence_change.hpp"

#include <algorithm>

namespace queues {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int ReadRoundedNumber(std::string_view text) {
  // Far beyond any place in the queue, and far from overflowing.
  constexpr int kCeiling = 1000000;
  std::size_t at = 0;
  int whole = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) {
    whole = std::min(whole * 10 + (text[at] - '0'), kCeiling);
  }
  // A number that is never negative is rounded half up by its first decimal alone.
  bool roundUp =
      at + 1 < text.size() && text[at] == '.' && text[at + 1] >= '5' && text[at + 1] <= '9';
  return whole + (roundUp ? 1 : 0);
}

std::optional<SequenceChange> ReadSequenceChange(std::string_view text) {
  std::size_t dash = text.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  return SequenceChange{ReadRoundedNumber(text.substr(0, dash)),
                        ReadRoundedNumber(text.substr(dash + 1))};
}

}  // namespace queues
