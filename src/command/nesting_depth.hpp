#pragma once
// How deeply command processors are nested. On a PC each COMMAND /C that a batch file starts
// takes memory until a program no longer fits; here nothing would stop a batch file that starts
// the command processor on itself from filling the host with processes. So each command
// processor gives its children its own depth in DARO_COMMAND_DEPTH (a machine variable, which
// SET cannot change), and one that would lie deeper than kMaxNestingDepth does not run.

namespace command {

inline constexpr const char* kNestingDepthVariable = "DARO_COMMAND_DEPTH";
// Command processors, the outermost counting 1; a session's own use takes three or four.
inline constexpr int kMaxNestingDepth = 16;

// The depth of a command processor whose parent left `inherited` (null when the variable is not
// set) in its environment: 1 for the outermost. A value that is no depth counts as none.
int NestingDepth(const char* inherited);

// Called once as the command processor starts, before it runs anything. When it lies deeper
// than kMaxNestingDepth it says so on its output as DOS does and gives true: it must end at
// once. Otherwise it records its depth for the children it starts and gives false.
bool NestedTooDeeply();

}  // namespace command
