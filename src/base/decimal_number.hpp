#pragma once
// A number written in decimal, as the machine home's own files and the command lines hold it.

#include <charconv>
#include <optional>
#include <string_view>

namespace pc {

// The number that is the whole of `text`; nothing for an empty text, anything around the
// digits, or a number out of the type's range.
template <typename Number>
std::optional<Number> ParseDecimal(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace pc
