#pragma once
// `daro menu`: menu files as text. `daro menu dump FILE.MNU` prints a menu in the text form of
// menu_text.hpp; `daro menu build TEXT FILE.MNU` makes a menu file from such a text, after
// checking every line and every entry's file specification, and writes nothing when any line
// is refused. The check uses default drive C: and the drive table of the machine home named
// by DARO_HOME when that is set, else the drive table of the default machine.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "checks/validate_spec.hpp"
#include "menus/menu_text.hpp"
#include "pc/machine_config.hpp"

namespace menus {

struct BuiltMenu {
  std::string bytes;  // the menu file, when there are no errors
  std::vector<TextLineError> errors;
};
// Parses the text and checks each file specification that is not empty.
BuiltMenu BuildMenu(std::string_view text, const checks::SpecContext& context);

// Default drive C: and the drive table of `config`, or of the default machine for none.
checks::SpecContext MenuSpecContext(const pc::MachineConfig* config);
// The context the command checks with (see above); throws when DARO_HOME names a home whose
// machine.toml cannot be read.
checks::SpecContext MenuCommandContext();

// Runs `daro menu ARGS...`; returns the exit status (0, 1 refused or failed, 2 usage).
int RunMenuCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace menus
