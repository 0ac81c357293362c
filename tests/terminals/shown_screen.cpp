/*
 * Turns text read back from a terminal into a grid of cells. ParseSgrText decodes UTF-8 and
 * follows colour sequences, keeping one running style that it copies into each cell it fills;
 * ParseByteText takes each byte as a glyph and leaves the colours at their defaults. In both,
 * cells the text never reaches keep their defaults and are not marked as read, which lets a
 * comparison tell a missing cell from a blank one. GlyphText goes the other way and drops the
 * styles.
 */
#include "terminals/shown_screen.hpp"

#include <cstdlib>

#include "base/cp437.hpp"

namespace terminals {
namespace {

std::vector<int> SgrParameters(std::string_view text) {
  std::vector<int> parameters;
  std::size_t start = 0;
  // The `<=` lets an empty text, or one ending in a separator, yield a last empty parameter, which
  // atoi reads as 0. So ESC [ m resets the style just as ESC [ 0 m does.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(";:", start);
    if (end == std::string_view::npos) end = text.size();
    parameters.push_back(std::atoi(std::string(text.substr(start, end - start)).c_str()));
    start = end + 1;
  }
  return parameters;
}

// A colour of 38;5;n or 48;5;n from `at`; an RGB colour (38;2;r;g;b) is none of the palette.
int ExtendedColour(const std::vector<int>& parameters, std::size_t& at) {
  // `at` is left on the last parameter used, because ApplySgr's loop then steps past it: from
  // 38;5;196;1 the colour is 196 and the next parameter handled is 1.
  if (at + 1 < parameters.size() && parameters[at + 1] == 5 && at + 2 < parameters.size()) {
    at += 2;
    return parameters[at];
  }
  if (at + 1 < parameters.size() && parameters[at + 1] == 2) {
    // A cut-off list can put `at` past the end, which ends ApplySgr's loop. The 1000 lies outside
    // the palette's numbers, so it cannot pass for one of them.
    at += 4;
    return 1000;
  }
  return -1;
}

void ApplySgr(ShownCell& style, const std::vector<int>& parameters) {
  for (std::size_t at = 0; at < parameters.size(); ++at) {
    int p = parameters[at];
    if (p == 0) {
      style = ShownCell();
    } else if (p == 1) {
      style.bold = true;
    } else if (p == 5) {
      style.blink = true;
    } else if (p == 7) {
      style.reverse = true;
    } else if (p == 22) {
      style.bold = false;
    } else if (p == 25) {
      style.blink = false;
    } else if (p == 27) {
      style.reverse = false;
    } else if (p >= 30 && p <= 37) {
      style.foreground = p - 30;
    } else if (p == 38) {
      style.foreground = ExtendedColour(parameters, at);
    } else if (p == 39) {
      style.foreground = -1;
    } else if (p >= 40 && p <= 47) {
      style.background = p - 40;
    } else if (p == 48) {
      style.background = ExtendedColour(parameters, at);
    } else if (p == 49) {
      style.background = -1;
    } else if (p >= 90 && p <= 97) {
      // Bright colours follow the eight normal ones: 94 gives 12.
      style.foreground = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      style.background = p - 100 + 8;
    }
  }
}

}  // namespace

ShownScreen ParseSgrText(std::string_view text, int rows, int columns) {
  ShownScreen screen(static_cast<std::size_t>(rows),
                     std::vector<ShownCell>(static_cast<std::size_t>(columns)));
  // The style lives across line ends, so a colour set on one row holds on the next until a
  // sequence changes it.
  ShownCell style;
  int row = 0, column = 0;
  std::size_t at = 0;
  while (at < text.size() && row < rows) {
    char byte = text[at];
    if (byte == '\n') {
      ++row;
      column = 0;
      ++at;
    } else if (byte == '\r') {
      ++at;
    } else if (byte == '\x1b' && at + 1 < text.size() && text[at + 1] == '#') {
      at += 3;  // a line's size (xterm's print-out begins each line so)
    } else if (byte == '\x1b' && at + 1 < text.size() && text[at + 1] == '[') {
      std::size_t end = text.find_first_of(
          "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~", at + 2);
      // A sequence without its final byte ends the parse, and the cells after it stay unread.
      if (end == std::string_view::npos) break;
      if (text[end] == 'm') ApplySgr(style, SgrParameters(text.substr(at + 2, end - at - 2)));
      at = end + 1;
    } else {
      std::size_t start = at;
      // Where no character can be decoded, one byte is stepped over so that the loop moves on.
      if (!pc::DecodeUtf8(text, at)) ++at;
      if (column < columns) {
        ShownCell& cell = screen[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        // The style is copied first because it overwrites the whole cell, glyph and read mark
        // included.
        cell = style;
        cell.glyph = std::string(text.substr(start, at - start));
        cell.read = true;
      }
      // Characters past the last column are counted but not stored; nothing wraps to the next row.
      ++column;
    }
  }
  return screen;
}

ShownScreen ParseByteText(std::string_view text, int rows, int columns) {
  ShownScreen screen(static_cast<std::size_t>(rows),
                     std::vector<ShownCell>(static_cast<std::size_t>(columns)));
  int row = 0, column = 0;
  for (char byte : text) {
    if (row >= rows) break;
    if (byte == '\n') {
      ++row;
      column = 0;
      continue;
    }
    if (column < columns) {
      ShownCell& cell = screen[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      // Only a newline is special here; a carriage return or an escape byte would fill a cell.
      cell.glyph = std::string(1, byte);
      cell.read = true;
    }
    ++column;
  }
  return screen;
}

std::string GlyphText(const ShownScreen& screen) {
  std::string text;
  for (const std::vector<ShownCell>& row : screen) {
    for (const ShownCell& cell : row) text += cell.glyph;
    text += '\n';
  }
  return text;
}

}  // namespace terminals
