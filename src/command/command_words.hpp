#pragma once
// How the internal commands read their tails: words between DOS's delimiters, switches such
// as /W, and a word's drive ("A:") apart from its path.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/console.hpp"

namespace command {

struct CommandWords {
  std::vector<std::string> words;  // "+" is a word of its own, for COPY's concatenation
  std::string switches;            // the letter after each '/', upper case
};

// Splits at blanks, tabs, ',', ';' and '='; each '/' starts a switch.
CommandWords SplitTail(std::string_view tail);
bool IsTailDelimiter(char c);
// True when every switch is one of `allowed`; else writes "Invalid switch - /X".
bool CheckSwitches(Console& console, const CommandWords& words, std::string_view allowed);
// The tail without the delimiters at its start (and, when asked, at its end).
// The one word a command such as TYPE or CD takes ("" when it may be left out and is):
// nothing, after DOS's message, for a switch, a second word, or a missing required one.
std::optional<std::string> SingleWord(Console& console, std::string_view tail, bool required);
std::string_view SkipDelimiters(std::string_view tail);
std::string_view TrimDelimiters(std::string_view tail);
std::string UpperCase(std::string_view text);
bool SameWord(std::string_view a, std::string_view b);  // without regard to case

constexpr int kNoSuchDrive = -1;  // a drive part that is no letter

struct DrivePath {
  int drive = 0;  // 1 = A; the current drive when the word names none
  std::string path;
};

DrivePath SplitDrive(std::string_view word, int currentDrive);
char DriveLetter(int drive);
// "DIR" + "\" + "NAME", without doubling a separator already there.
std::string JoinPath(std::string_view directory, std::string_view name);

}  // namespace command
