/*
 * Runs one command line repeatedly, each time with another value in place of the variable. Parse
 * cuts the statement into variable, members and command, and gives nothing for a malformed one.
 * Expand turns a member into its values, Substituted builds the line, and state.runLine hands it
 * back to the command processor. The whole statement is checked before the first command runs.
 */
#include "command/for_command.hpp"

#include <optional>
#include <string>
#include <vector>

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"
#include "command/file_search.hpp"

namespace command {
namespace {

struct ForStatement {
  std::string variable;  // "%%V" or "%V", as written
  std::vector<std::string> members;
  std::string command;
};

// Takes the next word (up to a delimiter or '(') off the front of `text`.
std::string TakeWord(std::string_view& text) {
  text = SkipDelimiters(text);
  std::size_t end = 0;
  while (end < text.size() && !IsTailDelimiter(text[end]) && text[end] != '(') ++end;
  std::string word(text.substr(0, end));
  text.remove_prefix(end);
  return word;
}

std::optional<ForStatement> Parse(std::string_view text) {
  ForStatement statement;
  statement.variable = TakeWord(text);
  const std::string& variable = statement.variable;
  bool wellFormed = (variable.size() == 2 && variable[0] == '%' && variable[1] != '%') ||
                    (variable.size() == 3 && variable.starts_with("%%"));
  if (!wellFormed || !SameWord(TakeWord(text), "IN")) return std::nullopt;
  text = SkipDelimiters(text);
  // The first ')' ends the set, so no member can contain one; in "(A B) DO X" it is at 4, and the
  // members come from the 3 characters between.
  std::size_t close = text.find(')');
  if (!text.starts_with('(') || close == std::string_view::npos) return std::nullopt;
  statement.members = SplitTail(text.substr(1, close - 1)).words;
  text.remove_prefix(close + 1);
  if (!SameWord(TakeWord(text), "DO")) return std::nullopt;
  statement.command = std::string(SkipDelimiters(text));
  if (statement.command.empty()) return std::nullopt;
  return statement;
}

// A member with '*' or '?' is the names of the files it matches, with the drive and path as
// written; any other member is itself.
std::vector<std::string> Expand(const pc::Drives& drives, const std::string& member) {
  if (member.find_first_of("*?") == std::string::npos) return {member};
  FileSearch search = ParseFileSearch(drives, member);
  std::vector<std::string> names;
  if (auto matches = FindMatches(drives, search)) {
    for (const auto& entry : *matches) names.push_back(search.prefix + entry.name);
  }
  return names;
}

std::string Substituted(const std::string& command, const std::string& variable,
                        const std::string& value) {
  std::string result;
  // The scan goes on behind the inserted value, so a value that itself contains the variable is
  // not replaced again. Case counts: %%v stays when the variable is %%V.
  for (std::size_t at = 0; at < command.size();) {
    if (command.compare(at, variable.size(), variable) == 0) {
      result += value;
      at += variable.size();
    } else {
      result += command[at++];
    }
  }
  return result;
}

}  // namespace

void RunFor(ProcessorState& state, std::string_view tail) {
  auto statement = Parse(tail);
  if (!statement) {
    WriteLine(*state.console, "Syntax error");
    return;
  }
  std::string_view command = statement->command;
  // TakeWord shortens only this local view; statement->command stays whole for the loop below.
  if (SameWord(TakeWord(command), "FOR")) {
    WriteLine(*state.console, "FOR cannot be nested");
    return;
  }
  if (!state.runLine) return;
  for (const auto& member : statement->members) {
    // The matches are listed before the first command runs for this member, so files that the
    // command creates do not extend the loop.
    for (const auto& value : Expand(state.drives, member)) {
      state.runLine(Substituted(statement->command, statement->variable, value));
      if (state.exitRequested) return;
    }
  }
}

}  // namespace command
