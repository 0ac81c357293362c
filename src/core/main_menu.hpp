#pragma once
// The main menu: the 40 entries of the current menu in two columns on page 1, one command line,
// and the function keys that lead to the other screens. Entered at Show menu, Open menu or
// Prompt; it names the screen that comes next.

#include "core/screens.hpp"

namespace core {

ScreenId ShowMenu(Shell& shell);
ScreenId OpenMenuScreen(Shell& shell);
ScreenId Prompt(Shell& shell);

}  // namespace core
