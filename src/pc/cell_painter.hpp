#pragma once
// The bytes that bring a terminal's 80 x 25 cells from what they show to what they should show.
// Only the cells that differ are written, grouped by their look so that each look is switched
// to once, with the shortest cursor move before each; a run of one glyph is written once and
// repeated (REP) where the terminal can and that is shorter.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pc/terminal_colours.hpp"
#include "pc/video_memory.hpp"

namespace pc {

using CellPicture = std::array<Cell, kRows * kColumns>;

struct PaintStyle {
  AttributeContext context;  // its palette is the terminal's
  bool canRepeat = false;    // the terminal repeats the glyph before on CSI n b
  std::function<void(std::string&, std::uint8_t)> appendGlyph;
};

// Appends to `out` what changes `shown` into `wanted`, and makes `shown` equal to it. `current`
// is the terminal's SGR state before (empty when not known); it is given back as it is after.
// The cursor's place is not known before and is left where the last glyph leaves it.
std::optional<TerminalStyle> PaintChanges(const CellPicture& wanted, CellPicture& shown,
                                          const PaintStyle& how,
                                          std::optional<TerminalStyle> current, std::string& out);

// The shortest CSI sequence that moves the cursor to (row, column), both from 0.
std::string CursorTo(int row, int column);

}  // namespace pc
