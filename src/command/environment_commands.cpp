#include "command/environment_commands.hpp"

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"

namespace command {
namespace {

// SET and PROMPT begin their text after the blanks and tabs that follow the command word.
std::string_view SkipBlanks(std::string_view tail) {
  while (!tail.empty() && (tail.front() == ' ' || tail.front() == '\t')) tail.remove_prefix(1);
  return tail;
}

// Sets a variable and says why when the environment would not take the change.
void SetVariable(ProcessorState& state, const std::string& name, std::string_view value) {
  switch (state.environment.Set(name, value)) {
    case DosEnvironment::SetOutcome::kDone:
      break;
    case DosEnvironment::SetOutcome::kOutOfSpace:
      WriteLine(*state.console, "Out of environment space");
      break;
    case DosEnvironment::SetOutcome::kMachineVariable:
      WriteLine(*state.console, name + " belongs to the machine and cannot be changed");
      break;
  }
}

}  // namespace

void RunSet(ProcessorState& state, std::string_view tail) {
  std::string_view text = SkipBlanks(tail);
  if (text.empty()) {
    for (const auto& [name, value] : state.environment.entries()) {
      WriteLine(*state.console, name + "=" + value);
    }
    return;
  }
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    WriteLine(*state.console, "Syntax error");
    return;
  }
  // The value stays as typed; an empty one removes the variable.
  SetVariable(state, UpperCase(text.substr(0, equals)), text.substr(equals + 1));
}

void RunPath(ProcessorState& state, std::string_view tail) {
  std::string_view text = SkipBlanks(tail);
  if (!text.empty() && text.front() == '=') text = SkipBlanks(text.substr(1));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) {
    auto path = state.environment.Get("PATH");
    WriteLine(*state.console, path ? "PATH=" + *path : std::string("No Path"));
  } else if (text == ";") {
    SetVariable(state, "PATH", "");  // no search path but the current directory
  } else {
    SetVariable(state, "PATH", UpperCase(text));
  }
}

void RunPrompt(ProcessorState& state, std::string_view tail) {
  std::string_view text = SkipBlanks(tail);
  if (!text.empty() && text.front() == '=') text.remove_prefix(1);
  SetVariable(state, "PROMPT", text);  // nothing given: back to the usual prompt
}

}  // namespace command
