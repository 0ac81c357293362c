#pragma once
// The main menu: the 40 entries of the current menu in two columns on page 1, one command line,
// and the function keys that lead to the other screens. Entered at Show menu, Open menu or
// Prompt; it names the screen that comes next.

#include "core/screens.hpp"

namespace core {

state::ScreenId ShowMenu(state::Shell& shell);
state::ScreenId OpenMenuScreen(state::Shell& shell);
state::ScreenId Prompt(state::Shell& shell);

}  // namespace core
