#pragma once
// How the command processor splits a line: the command name and the tail that follows it, a
// bare drive change, and the words of a tail.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace command {

struct CommandParts {
  std::string name;  // as typed, possibly with drive and path ("C:KIPA", "\UTIL\X.EXE", "CD")
  std::string tail;  // the rest, starting with its delimiter (" A:", "\", "..", "/W") or empty
};

// Blanks and tabs between words.
bool IsBlank(char c);

// Splits a line after leading blanks. The name ends at the first blank, tab, '/' or
// redirection sign after its first character; a leading word that is a command of the
// processor's own (`isOwnCommand`) also ends at '\' or '.', so that CD\, CD.. and ECHO. work.
CommandParts SplitCommand(std::string_view line, bool (*isOwnCommand)(std::string_view name));

// The drive number (1 = A) when the name is a bare drive such as "A:".
std::optional<int> DriveChange(const CommandParts& parts);

// The words of a tail, split at runs of characters for which `isDelimiter` holds.
std::vector<std::string> SplitWords(std::string_view tail, bool (*isDelimiter)(char));

// The text without leading blanks.
std::string_view SkipBlanks(std::string_view text);

}  // namespace command
