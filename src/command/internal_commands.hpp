#pragma once
// The command processor's own commands: CD/CHDIR, CLS, COPY, CTTY, DATE, DEL/ERASE, DIR,
// MD/MKDIR, PATH, RENAME/REN, RD/RMDIR, SET, TIME, TYPE, VER, VOL, BREAK, VERIFY, PROMPT and FOR,
// with DOS's messages, on the machine's emulated drives.

#include <string_view>

#include "command/processor_state.hpp"

namespace command {

// Whether `name` (any case, no extension) is one of the commands above.
bool IsInternalCommand(std::string_view name);
// Runs it; `tail` is everything after the name as typed, starting with its delimiter
// (" A:", "/W", "\", ".." or empty). Failures are reported on the console, as DOS reports
// them; nothing is thrown for a user's mistake.
void RunInternalCommand(ProcessorState& state, std::string_view name, std::string_view tail);

}  // namespace command
