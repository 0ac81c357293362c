#include "base/word_wrap.hpp"

#include <algorithm>

namespace pc {
namespace {

// One line without its '\n'.
std::string WrapLine(std::string_view line, std::size_t width, std::string_view lineEnd) {
  std::string wrapped;
  while (line.size() > width) {
    // Only a blank before the last word breaks: the blanks after it end the line.
    std::size_t lastWord = line.find_last_not_of(' ');
    if (lastWord == std::string_view::npos) break;
    std::size_t blank = line.rfind(' ', std::min(width, lastWord));
    if (blank == std::string_view::npos || blank == 0) blank = line.find(' ', width);
    if (blank == std::string_view::npos || blank > lastWord) break;
    wrapped.append(line.substr(0, blank)).append(lineEnd);
    line.remove_prefix(blank + 1);
  }
  return wrapped.append(line);
}

}  // namespace

std::string WrapAtWords(std::string_view text, std::size_t width, std::string_view lineEnd) {
  std::string wrapped;
  for (;;) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A line ended by "\r\n" keeps its '\r' out of the count.
    bool carriageReturn = !line.empty() && line.back() == '\r';
    if (carriageReturn) line.remove_suffix(1);
    wrapped += WrapLine(line, width, lineEnd);
    if (carriageReturn) wrapped += '\r';
    if (end == std::string_view::npos) return wrapped;
    wrapped += '\n';
    text.remove_prefix(end + 1);
  }
}

}  // namespace pc
