#include "command/internal_commands.hpp"

namespace command {

// Placeholder: filled in with the internal commands.
bool IsInternalCommand(std::string_view) { return false; }
void RunInternalCommand(ProcessorState&, std::string_view, std::string_view) {}

}  // namespace command
