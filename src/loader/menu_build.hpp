#pragma once
// A menu file made from the text form of menu_text.hpp, after every line and every entry's file
// specification has been checked: for `daro menu build` and for the menus of a new machine home.

#include <string>
#include <string_view>
#include <vector>

#include "checks/validate_spec.hpp"
#include "hardware/machine_config.hpp"
#include "menus/menu_text.hpp"

namespace loader {

struct BuiltMenu {
  std::string bytes;  // the menu file, when there are no errors
  std::vector<menus::TextLineError> errors;
};
// Parses the text and checks each file specification that is not empty.
BuiltMenu BuildMenu(std::string_view text, const checks::SpecContext& context);

// Default drive C: and the drive table of `config`, or of the default machine for none.
checks::SpecContext MenuSpecContext(const pc::MachineConfig* config);

}  // namespace loader
