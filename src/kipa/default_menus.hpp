#pragma once
// The menus of a new default machine home, compiled in from share/menus/*.txt: the text of
// NAME.txt becomes the menu file C:\MENUS\NAME.MNU.

#include <string_view>
#include <vector>

namespace kipa {

struct DefaultMenu {
  std::string_view name;  // "MAIN": C:\MENUS\MAIN.MNU
  std::string_view text;  // in the form `daro menu build` reads
};

const std::vector<DefaultMenu>& DefaultMenus();

}  // namespace kipa
