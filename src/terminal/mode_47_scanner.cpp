#include "terminal/mode_47_scanner.hpp"

#include <algorithm>

namespace pc {
namespace {

constexpr char kEscape = '\x1b';
constexpr int kParameterLimit = 100000;  // keeps a long run of digits from overflowing

}  // namespace

std::optional<Mode47Switch> Mode47Scanner::Find(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    char byte = bytes[at];
    switch (where_) {
      case Where::kText:
        // Most output is text: jump to the next Escape at once.
        at = bytes.find(kEscape, at);
        if (at == std::string_view::npos) return std::nullopt;
        where_ = Where::kEscape;
        break;
      case Where::kEscape:
        where_ = byte == '[' ? Where::kIntroducer : byte == kEscape ? Where::kEscape : Where::kText;
        break;
      case Where::kIntroducer:
        if (byte == '?') {
          where_ = Where::kParameters;
          parameter_ = 0;
          names47_ = false;
        } else {
          where_ = byte == kEscape ? Where::kEscape : Where::kText;
        }
        break;
      case Where::kParameters:
        if (byte >= '0' && byte <= '9') {
          parameter_ = std::min(parameter_ * 10 + (byte - '0'), kParameterLimit);
        } else if (byte == ';' || byte == 'h' || byte == 'l') {
          names47_ = names47_ || parameter_ == 47;
          parameter_ = 0;
          if (byte == ';') break;
          where_ = Where::kText;
          if (names47_) return Mode47Switch{at + 1, byte == 'h'};
        } else {
          // Any other private mode sequence (a query, a sub-parameter) leaves mode 47 alone.
          where_ = byte == kEscape ? Where::kEscape : Where::kText;
        }
        break;
    }
  }
  return std::nullopt;
}

}  // namespace pc
