#pragma once
// The bytes that bring a terminal's 80 x 25 cells from what they show to what they should show.
// Only the cells that differ are written, in the order that takes the fewest bytes of a few
// tried (row by row, grouped by their look so that each look is switched to once, or always
// the nearest cell next), with the shortest cursor move before each from where the cursor is
// known to be; a run of one plain ASCII glyph is written once and repeated (REP) where the
// terminal can and that is shorter, also across cells that already show it. A full block is written
// as a blank whose background is the block's colour wherever the two look the same; the blank's
// text colour does not show, so the one in force is kept. A glyph that the look hides (text in
// its background's colour) is written as a blank too, in colours with the text colour kept.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "hardware/video_memory.hpp"
#include "terminal/terminal_colours.hpp"

namespace pc {

using CellPicture = std::array<Cell, kRows * kColumns>;

struct PaintStyle {
  AttributeContext context;  // its palette is the terminal's
  bool canRepeat = false;    // the terminal repeats the ASCII glyph before on CSI n b
  std::function<void(std::string&, std::uint8_t)> appendGlyph;
  // LF moves the cursor straight down and CR to the start of its row: the terminal's output
  // processing changes neither (no CR LF for LF, no LF for CR, no CR dropped at column 0).
  bool plainLineControls = false;
  bool canReverseIndex = false;  // ESC M moves the cursor one row up
};

// What is known of the terminal around a paint; nothing where it is not known.
struct PaintState {
  std::optional<TerminalStyle> style;  // its SGR state
  std::optional<int> cursor;           // the cell its cursor stands on, row * kColumns + column
};

// Appends to `out` what changes `shown` into `wanted`, and makes `shown` equal to it. `before`
// is the terminal's state before; the state after is given back. After the last column the
// terminal's cursor waits to wrap, where it goes next depends on the terminal: it is not known.
PaintState PaintChanges(const CellPicture& wanted, CellPicture& shown, const PaintStyle& how,
                        PaintState before, std::string& out);

// The shortest CSI sequence that moves the cursor to (row, column), both from 0.
std::string CursorTo(int row, int column);

}  // namespace pc
