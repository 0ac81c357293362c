#pragma once
// A terminal's screen compared cell by cell with the page of video memory it shows: the glyph
// code page 437 gives the cell's byte, and the colours and attributes its attribute byte has
// on a terminal of that palette.

#include <string>
#include <vector>

#include "hardware/video_memory.hpp"
#include "terminal/terminal_colours.hpp"
#include "terminals/shown_screen.hpp"

namespace terminals {

struct PageCheck {
  pc::TerminalPalette palette = pc::TerminalPalette::kSixteen;
  bool colours = true;  // false where the terminal is read back without its colours
  // A blank in the terminal's default colours counts as light grey on black: the DOS screen's
  // jobs write their text so.
  bool defaultIsGreyOnBlack = false;
  // The terminal is read back with each glyph cut to the low byte of its code point (GNU
  // screen's hardcopy writes them so): the expected glyphs are cut the same way.
  bool lowByteGlyphs = false;
};

struct CellMismatch {
  int row = 0, column = 0;  // 1-based
  std::string expected, shown;
};

// The page on view in `memory`, against `screen`.
std::vector<CellMismatch> ComparePage(const ShownScreen& screen, const pc::VideoMemory& memory,
                                      const PageCheck& check);

// The rows that differ, one a line: how many cells, and the first of them ("row 12, 3 cells,
// from column 7: expected 'X' 7/1, shown ' ' 7/1"). Colours are the terminal's numbers, -1 its
// default.
std::string Describe(const std::vector<CellMismatch>& mismatches);

// The rows of the page on view, as UTF-8 text.
std::string PageText(const pc::VideoMemory& memory);

}  // namespace terminals
