#pragma once
// What a real terminal shows, cell by cell, as read back from it: text with SGR sequences (tmux's
// capture-pane -e) or plain text (GNU screen's hardcopy).

#include <string>
#include <string_view>
#include <vector>

namespace terminals {

struct ShownCell {
  std::string glyph = " ";  // UTF-8
  int foreground = -1;      // ANSI 0..255, -1 = the terminal's default
  int background = -1;
  bool bold = false, blink = false, reverse = false;
  // False for a cell past the end of its row's read-out. tmux's capture and xterm's print-out
  // end a row at its last cell written, leaving out the cells erased after it (a terminal
  // with back-colour erase shows those in the colour they were erased with).
  bool read = false;
};

// rows x columns cells; a row the text leaves short is blank in the default colours.
using ShownScreen = std::vector<std::vector<ShownCell>>;

// Lines of glyphs with SGR sequences among them; an SGR sequence holds for what follows it,
// on the next lines too, until another changes it.
ShownScreen ParseSgrText(std::string_view text, int rows, int columns);

// Lines of one byte a cell, each byte a glyph of its own (no SGR, no UTF-8).
ShownScreen ParseByteText(std::string_view text, int rows, int columns);

// The glyphs of `screen`, a line for each row.
std::string GlyphText(const ShownScreen& screen);

}  // namespace terminals
