#pragma once
// Where the editor shows an entry's title: in the entry's cell of the menu list on page 1,
// behind its number and a blank, 30 cells wide.

#include <cstdint>
#include <string>

#include "state/shell.hpp"

namespace editor {

constexpr int kTitleWidth = 30;

struct TitleCell {
  int row;
  int column;
};

// The title cell of entry n (1..40): rows 3..22 from column 5 for entries 1..20, from column
// 45 for 21..40.
TitleCell TitleCellOf(int n);
// Writes the title and blanks to the end of the cell on the active page.
void DrawTitle(state::Shell& shell, int n, const std::string& title, std::uint8_t attribute);
// The same in the normal colours, as the list shows it.
void DrawTitleNormal(state::Shell& shell, int n, const std::string& title);

}  // namespace editor
