/*
 * Cuts the text after a command into words and switch letters, and takes a word apart into drive
 * and path. SplitTail does the cutting in one pass; SingleWord builds on it and hands
 * CheckSwitches an empty list, so that a switch is refused. CheckSwitches and SingleWord write
 * their message themselves, so the caller only has to stop. No state is kept between calls.
 */
#include "command/command_words.hpp"

#include <algorithm>

namespace command {

bool IsTailDelimiter(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

CommandWords SplitTail(std::string_view tail) {
  CommandWords result;
  std::string word;
  auto endWord = [&] {
    // Empty words are dropped, so a run of delimiters such as ", ;" counts as one. The clear is
    // needed because a moved-from string has no promised content.
    if (!word.empty()) result.words.push_back(std::move(word));
    word.clear();
  };
  for (std::size_t at = 0; at < tail.size(); ++at) {
    char c = tail[at];
    if (IsTailDelimiter(c)) {
      endWord();
    } else if (c == '/') {
      endWord();
      // The letter is consumed here, so "A/WB" gives the words A and B and the switch W. A '/' at
      // the very end adds no switch.
      if (at + 1 < tail.size()) result.switches.push_back(UpperCase(tail.substr(++at, 1))[0]);
    } else if (c == '+') {
      endWord();
      result.words.emplace_back("+");
    } else {
      word.push_back(c);
    }
  }
  endWord();
  return result;
}

bool CheckSwitches(Console& console, const CommandWords& words, std::string_view allowed) {
  for (char letter : words.switches) {
    if (allowed.find(letter) == std::string_view::npos) {
      console.Write(std::string("Invalid switch - /") + letter + "\r\n");
      return false;
    }
  }
  return true;
}

std::optional<std::string> SingleWord(Console& console, std::string_view tail, bool required) {
  CommandWords words = SplitTail(tail);
  if (!CheckSwitches(console, words, "")) return std::nullopt;
  if (words.words.empty() && required) {
    console.Write("Required parameter missing\r\n");
    return std::nullopt;
  }
  if (words.words.size() > 1) {
    console.Write("Too many parameters\r\n");
    return std::nullopt;
  }
  return words.words.empty() ? "" : words.words.front();
}

std::string_view SkipDelimiters(std::string_view tail) {
  while (!tail.empty() && IsTailDelimiter(tail.front())) tail.remove_prefix(1);
  return tail;
}

std::string_view TrimDelimiters(std::string_view tail) {
  tail = SkipDelimiters(tail);
  while (!tail.empty() && IsTailDelimiter(tail.back())) tail.remove_suffix(1);
  return tail;
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  // Only a to z change; bytes above 0x7F stay as they are.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  return upper;
}

bool SameWord(std::string_view a, std::string_view b) {
  return UpperCase(a) == UpperCase(b);
}

DrivePath SplitDrive(std::string_view word, int currentDrive) {
  if (word.size() < 2 || word[1] != ':') return {currentDrive, std::string(word)};
  char letter = UpperCase(word.substr(0, 1))[0];
  // "C:" gives 3, and "1:" gives kNoSuchDrive.
  int drive = letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : kNoSuchDrive;
  return {drive, std::string(word.substr(2))};
}

char DriveLetter(int drive) {
  return static_cast<char>('A' + drive - 1);
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') joined += '\\';
  return joined + std::string(name);
}

}  // namespace command
