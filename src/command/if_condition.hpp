#pragma once
// The condition of IF and the command it guards: IF [NOT] ERRORLEVEL n, IF [NOT] EXIST file,
// IF [NOT] string1==string2 (compared exactly, case counting). ERRORLEVEL n holds for an exit
// status of n or more.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace command {

struct GuardedCommand {
  bool holds = false;
  std::string command;  // what runs when the condition holds
};

// Nothing for a malformed IF (DOS says "Syntax error"). `fileExists` answers EXIST.
std::optional<GuardedCommand> ParseIf(std::string_view tail, int errorLevel,
                                      const std::function<bool(std::string_view)>& fileExists);

}  // namespace command
