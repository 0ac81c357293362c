/*
 * Maps the name of a built-in command to the function that carries it out. Find searches one
 * constant table after raising the name to upper case. Both the test for a built-in name and the
 * call go through it, so the two agree on what counts as built in.
 */
#include "command/internal_commands.hpp"

#include <array>

#include "command/clock_commands.hpp"
#include "command/command_words.hpp"
#include "command/copy_command.hpp"
#include "command/delete_command.hpp"
#include "command/dir_command.hpp"
#include "command/directory_commands.hpp"
#include "command/environment_commands.hpp"
#include "command/for_command.hpp"
#include "command/rename_command.hpp"
#include "command/status_commands.hpp"
#include "command/type_command.hpp"
#include "command/volume_command.hpp"

namespace command {
namespace {

using Runner = void (*)(ProcessorState&, std::string_view);

struct InternalCommand {
  std::string_view name;
  Runner run;
};

// Names must be in upper case here, because Find compares them exactly with the raised input.
// Alternative names such as DEL and ERASE are separate rows with the same function.
constexpr std::array kCommands = {
    InternalCommand{"BREAK", RunBreak},
    InternalCommand{"CD", RunChangeDirectory},
    InternalCommand{"CHDIR", RunChangeDirectory},
    InternalCommand{"CLS", RunClearScreen},
    InternalCommand{"COPY", RunCopy},
    InternalCommand{"CTTY", RunConsoleDevice},
    InternalCommand{"DATE", RunDate},
    InternalCommand{"DEL", RunDelete},
    InternalCommand{"DIR", RunDir},
    InternalCommand{"ERASE", RunDelete},
    InternalCommand{"FOR", RunFor},
    InternalCommand{"MD", RunMakeDirectory},
    InternalCommand{"MKDIR", RunMakeDirectory},
    InternalCommand{"PATH", RunPath},
    InternalCommand{"PROMPT", RunPrompt},
    InternalCommand{"RD", RunRemoveDirectory},
    InternalCommand{"REN", RunRename},
    InternalCommand{"RENAME", RunRename},
    InternalCommand{"RMDIR", RunRemoveDirectory},
    InternalCommand{"SET", RunSet},
    InternalCommand{"TIME", RunTime},
    InternalCommand{"TYPE", RunType},
    InternalCommand{"VER", RunVersion},
    InternalCommand{"VERIFY", RunVerify},
    InternalCommand{"VOL", RunVol},
};

// The pointer leads into the constant table and stays valid; null means the name is not built in,
// which RunInternalCommand passes over silently.
const InternalCommand* Find(std::string_view name) {
  std::string upper = UpperCase(name);
  for (const auto& command : kCommands) {
    if (command.name == upper) return &command;
  }
  return nullptr;
}

}  // namespace

bool IsInternalCommand(std::string_view name) {
  return Find(name) != nullptr;
}

void RunInternalCommand(ProcessorState& state, std::string_view name, std::string_view tail) {
  if (const InternalCommand* command = Find(name)) command->run(state, tail);
}

}  // namespace command
