/*
 * Reads the text after IF from left to right and decides whether its command is to run. ParseIf
 * takes an optional NOT, then one of three conditions, and what remains behind the condition is
 * the command. Nothing is executed here: the caller gets the verdict and the command text.
 */
#include "command/if_condition.hpp"

#include <algorithm>
#include <cctype>

#include "command/command_line.hpp"

namespace command {
namespace {

// Takes the next word (up to a blank) from the front of `text`.
std::string_view TakeWord(std::string_view& text) {
  text = SkipBlanks(text);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

bool IsKeyword(std::string_view word, std::string_view keyword) {
  return std::ranges::equal(word, keyword, [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) == b;
  });
}

std::optional<int> Number(std::string_view word) {
  // Five digits at most keep the value at 99999 or less, well inside int.
  if (word.empty() || word.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : word) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// string1==string2 at the front of `text`; nothing without "==".
std::optional<bool> TakeComparison(std::string_view& text) {
  text = SkipBlanks(text);
  std::size_t equals = text.find("==");
  if (equals == std::string_view::npos) return std::nullopt;
  std::string_view left = text.substr(0, equals);
  while (!left.empty() && IsBlank(left.back())) left.remove_suffix(1);
  if (std::ranges::any_of(left, IsBlank)) return std::nullopt;
  text.remove_prefix(equals + 2);
  // The right side is the next word even across blanks, so in "A== DIR" the word DIR is compared
  // and no command is left.
  std::string_view right = TakeWord(text);
  return left == right;
}

}  // namespace

std::optional<GuardedCommand> ParseIf(std::string_view tail, int errorLevel,
                                      const std::function<bool(std::string_view)>& fileExists) {
  std::string_view rest = tail;
  std::string_view peek = rest;
  // Words are tried on a copy, so that a first word that is no keyword stays in rest for the
  // string comparison.
  bool negate = IsKeyword(TakeWord(peek), "NOT");
  if (negate) rest = peek;
  peek = rest;
  std::string_view keyword = TakeWord(peek);
  std::optional<bool> holds;
  if (IsKeyword(keyword, "ERRORLEVEL")) {
    rest = peek;
    if (auto level = Number(TakeWord(rest))) holds = errorLevel >= *level;
  } else if (IsKeyword(keyword, "EXIST")) {
    rest = peek;
    std::string_view file = TakeWord(rest);
    if (!file.empty()) holds = fileExists(file);
  } else {
    holds = TakeComparison(rest);
  }
  std::string_view command = SkipBlanks(rest);
  if (!holds || command.empty()) return std::nullopt;
  // The flags differ when the condition is true without NOT or false with it.
  return GuardedCommand{*holds != negate, std::string(command)};
}

}  // namespace command
