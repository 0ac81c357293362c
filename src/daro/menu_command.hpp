#pragma once
// `daro menu`: menu files as text. `daro menu dump FILE.MNU` prints a menu in the text form of
// menu_text.hpp; `daro menu build TEXT FILE.MNU` makes a menu file from such a text, after
// checking every line and every entry's file specification, and writes nothing when any line
// is refused. The check uses default drive C: and the drive table of the machine home named
// by DARO_HOME when that is set, else the drive table of the default machine.

#include <iosfwd>
#include <string>
#include <vector>

#include "checks/validate_spec.hpp"

namespace daro {

// The context the command checks with (see above); throws when DARO_HOME names a home whose
// machine.toml cannot be read.
checks::SpecContext MenuCommandContext();

// Runs `daro menu ARGS...`; returns the exit status (0, 1 refused or failed, 2 usage).
int RunMenuCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace daro
