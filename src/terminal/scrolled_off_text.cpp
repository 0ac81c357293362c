#include "terminal/scrolled_off_text.hpp"

#include <vector>

namespace pc {
namespace {

constexpr char kEscape = '\x1b';

bool IsPlain(unsigned char byte) {
  return byte >= 0x20 || byte == '\r' || byte == '\n' || byte == '\t' || byte == '\b';
}

bool IsLineEnd(std::string_view bytes, std::size_t lineFeed) {
  return lineFeed > 0 && bytes[lineFeed - 1] == '\r';
}

}  // namespace

TextRange ScrolledOffText(std::string_view bytes) {
  std::size_t first = bytes.find("\r\n");
  if (first == std::string_view::npos) return {};
  std::size_t begin = first + 2;
  // The line feeds of the plain text from `begin` on, and which of them end a CR LF.
  std::vector<std::size_t> lineFeeds;
  std::size_t at = begin;
  for (; at < bytes.size() && IsPlain(static_cast<unsigned char>(bytes[at])); ++at) {
    if (bytes[at] == '\n') lineFeeds.push_back(at);
  }
  // The last CR LF that kLinesThatScrollAllOff line feeds still follow.
  for (std::size_t n = lineFeeds.size(); n-- > 0;) {
    if (lineFeeds.size() - 1 - n < static_cast<std::size_t>(kLinesThatScrollAllOff)) continue;
    if (IsLineEnd(bytes, lineFeeds[n])) return {begin, std::max(begin, lineFeeds[n] + 1)};
  }
  return {};
}

void ScrollMarginWatch::See(std::string_view bytes) {
  std::string joined;
  if (!unfinished_.empty()) {
    joined = unfinished_ + std::string(bytes);
    bytes = joined;
    unfinished_.clear();
  }
  for (std::size_t at = bytes.find(kEscape); at != std::string_view::npos;
       at = bytes.find(kEscape, at + 1)) {
    std::size_t end = SeeSequence(bytes, at);
    if (end == std::string_view::npos) {
      // Kept to be seen whole with the next bytes; a sequence this long is not one of these.
      if (bytes.size() - at < 32) unfinished_ = std::string(bytes.substr(at));
      return;
    }
    at = end - 1;
  }
}

std::size_t ScrollMarginWatch::SeeSequence(std::string_view text, std::size_t escape) {
  std::size_t at = escape + 1;
  if (at >= text.size()) return std::string_view::npos;
  if (text[at] == 'c') {  // the terminal's reset
    wholeScreen_ = true;
    return at + 1;
  }
  if (text[at] != '[') return at + 1;
  std::size_t parameters = ++at;
  while (at < text.size() && text[at] >= 0x20 && text[at] <= 0x3F) ++at;
  if (at >= text.size()) return std::string_view::npos;
  std::string_view given = text.substr(parameters, at - parameters);
  char final = text[at];
  if (final == 'r') {
    wholeScreen_ = given.empty() || given == "1;25" || given == ";25" || given == "1" ||
                   given == "1;" || given == ";";
  } else if (final == 'h' && given == "?69") {
    wholeScreen_ = false;
  } else if (final == 'p' && given == "!") {  // the soft reset
    wholeScreen_ = true;
  }
  return at + 1;
}

}  // namespace pc
