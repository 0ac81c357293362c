/*
 * Maps an entry number to its place in the two-column menu list and writes a title there cell by
 * cell, in a given attribute or the shell's normal colours.
 */
#include "editor/entry_cell.hpp"

#include "ui/colours.hpp"

namespace editor {

TitleCell TitleCellOf(int n) {
  constexpr int kRowsPerColumn = 20;
  if (n <= kRowsPerColumn) return {n + 2, 5};
  // Entry 21 gives row 3 and entry 40 row 22.
  return {n - kRowsPerColumn + 2, 45};
}

void DrawTitle(state::Shell& shell, int n, const std::string& title, std::uint8_t attribute) {
  TitleCell cell = TitleCellOf(n);
  for (int i = 0; i < kTitleWidth; ++i) {
    std::size_t at = static_cast<std::size_t>(i);
    // Blanks wipe out what a longer title left behind; characters past the 30th are not shown.
    char c = at < title.size() ? title[at] : ' ';
    shell.video.WriteCell(shell.state.activePage, cell.row, cell.column + i,
                          static_cast<std::uint8_t>(c), attribute);
  }
}

void DrawTitleNormal(state::Shell& shell, int n, const std::string& title) {
  const state::ShellState& state = shell.state;
  DrawTitle(shell, n, title, ui::Attribute(state.foreColour, state.backColour));
}

}  // namespace editor
