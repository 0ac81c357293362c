#pragma once
// The text of a new machine's machine.toml, with comments that explain every key.

#include <string>
#include <string_view>

namespace kipa {

// Drives A: and B: (removable, volume checked) and C: (hard disk) under drives/, the main
// menu C:\MENUS\MAIN.MNU, one level-0 user with `code`, and the DOS environment that places
// the command processor, the job batch file, DARO and the message utility on C:.
std::string DefaultMachineToml(std::string_view code);

}  // namespace kipa
