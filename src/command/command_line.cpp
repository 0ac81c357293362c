/*
 * Cuts a typed line into pieces by text alone, keeping no state between calls. SplitCommand
 * separates name and tail, DriveChange tests that pair for a bare drive, and SplitWords breaks up
 * a tail by the caller's own delimiter test.
 */
#include "command/command_line.hpp"

#include <cctype>

namespace command {
namespace {

bool EndsName(char c) {
  return IsBlank(c) || c == '/' || c == '<' || c == '>' || c == '|';
}

}  // namespace

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

CommandParts SplitCommand(std::string_view line, bool (*isOwnCommand)(std::string_view name)) {
  line = SkipBlanks(line);
  // The first character belongs to the name even if it is "/" or "<"; an empty line gives two
  // empty parts.
  std::size_t end = line.empty() ? 0 : 1;
  while (end < line.size() && !EndsName(line[end])) ++end;
  std::string_view word = line.substr(0, end);
  // CD\ and ECHO. are the command CD with the tail "\", and ECHO with ".".
  std::size_t shorter = word.find_first_of("\\.", 1);
  // Only the part before the first such character is tried: "CD\UTIL" is cut at 2, while
  // "KIPA.EXE" stays whole unless KIPA is an own command.
  if (shorter != std::string_view::npos && isOwnCommand(word.substr(0, shorter))) end = shorter;
  return {std::string(line.substr(0, end)), std::string(line.substr(end))};
}

std::optional<int> DriveChange(const CommandParts& parts) {
  const std::string& name = parts.name;
  if (name.size() != 2 || name[1] != ':' || !SkipBlanks(parts.tail).empty()) return std::nullopt;
  // std::isalpha is undefined for negative values, which a plain char above 0x7F may have.
  unsigned char letter = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(letter)) return std::nullopt;
  return std::toupper(letter) - 'A' + 1;
}

std::vector<std::string> SplitWords(std::string_view tail, bool (*isDelimiter)(char)) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < tail.size()) {
    while (at < tail.size() && isDelimiter(tail[at])) ++at;
    std::size_t start = at;
    while (at < tail.size() && !isDelimiter(tail[at])) ++at;
    if (at > start) words.emplace_back(tail.substr(start, at - start));
  }
  return words;
}

}  // namespace command
