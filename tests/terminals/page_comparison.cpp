/*
 * Works out from video memory what each cell of the visible page should look like on a terminal,
 * and lists the cells where the screen read back differs. ComparePage builds each expected cell
 * from its character and attribute bytes, then Matches brings both sides to a common form and
 * compares only what an eye could tell apart or the read-out can know. Describe turns the
 * resulting list into text and relies on its row order. PageText ignores attributes and gives the
 * page's glyphs alone.
 */
#include "terminals/page_comparison.hpp"

#include "base/cp437.hpp"

namespace terminals {
namespace {

constexpr std::uint8_t kFullBlock = 0xDB;

std::string Glyph(std::uint8_t byte) {
  std::string glyph;
  pc::AppendUtf8(glyph, pc::Cp437ToUnicode(byte));
  return glyph;
}

// The result is a single raw byte, not UTF-8: 0xDB is U+2588 and gives 0x88. ParseByteText stores
// its glyphs in the same form, so the two compare directly.
std::string LowByteGlyph(std::uint8_t byte) {
  return std::string(1, static_cast<char>(pc::Cp437ToUnicode(byte) & 0xFF));
}

std::string DescribeStyle(const std::string& glyph, const ShownCell& style) {
  std::string text = "'" + glyph + "' " + std::to_string(style.foreground) + "/" +
                     std::to_string(style.background);
  if (style.bold) text += " bold";
  if (style.blink) text += " blink";
  if (style.reverse) text += " reverse";
  return text;
}

// What the terminal should show for `cell`, in the terminal's own numbers.
ShownCell Expected(pc::Cell cell, const pc::VideoMemory& memory, const PageCheck& check) {
  // The black-and-white mode shows a monochrome display's attributes on any terminal.
  bool blackWhite = memory.Mode() == pc::VideoMode::kText80BlackWhite;
  pc::AttributeContext context{memory.BlinkEnabled(),
                               blackWhite ? pc::TerminalPalette::kMonochrome : check.palette};
  pc::TerminalStyle style = pc::StyleForAttribute(cell.attribute, context);
  ShownCell expected;
  expected.glyph = check.lowByteGlyphs ? LowByteGlyph(cell.character) : Glyph(cell.character);
  if (!pc::GlyphShown(cell.attribute, context)) expected.glyph = " ";
  // The test is on the checked terminal's palette, not on the context's: in black-and-white mode a
  // colour terminal still gets the colour numbers of the monochrome style. On a monochrome
  // terminal both colours keep ShownCell's defaults.
  if (check.palette != pc::TerminalPalette::kMonochrome) {
    expected.foreground = style.foreground;
    expected.background = style.background;
  }
  expected.bold = style.bold;
  expected.blink = style.blink;
  expected.reverse = style.reverse;
  // A full block and a blank whose background is the block's colour look the same.
  if (cell.character == kFullBlock && pc::BackgroundShowsText(style, check.palette)) {
    // With attribute 0x17 on sixteen colours, a full block of 7 on 4 becomes a blank on 7. Matches
    // turns a block the terminal really drew into the same form.
    expected.glyph = " ";
    expected.background = expected.foreground;
  }
  return expected;
}

bool IsBlank(const std::string& glyph) {
  return glyph == " " || glyph == "\u00a0";
}

// Both sides of a comparison must pass through here, so that a default colour equals an explicit 7
// or 0 and a no-break space equals a space. Only negative colours are replaced.
ShownCell Normalised(ShownCell cell, const PageCheck& check) {
  if (check.defaultIsGreyOnBlack) {
    if (cell.foreground < 0) cell.foreground = 7;
    if (cell.background < 0) cell.background = 0;
  }
  if (IsBlank(cell.glyph)) cell.glyph = " ";
  return cell;
}

bool Matches(ShownCell expected, ShownCell shown, const PageCheck& check) {
  expected = Normalised(expected, check);
  shown = Normalised(shown, check);
  // A full block drawn as the glyph looks as the blank it was expected as.
  std::string fullBlock = check.lowByteGlyphs ? LowByteGlyph(kFullBlock) : Glyph(kFullBlock);
  // Reverse video or blinking would change how the block looks, so such a block stays as it is. If
  // the expected glyph is still a full block, nothing is converted and the glyphs compare
  // directly.
  if (shown.glyph == fullBlock && expected.glyph == " " && !shown.reverse && !shown.blink) {
    shown.glyph = " ";
    shown.background = shown.foreground;
  }
  // Glyphs are compared before anything is forgiven, so a cell missing from the read-out still
  // fails where a visible glyph is expected.
  if (expected.glyph != shown.glyph) return false;
  if (!check.colours) return true;
  // The colours of a blank that the read-out leaves out are not known.
  if (!shown.read && !expected.reverse) return true;
  if (expected.reverse != shown.reverse || expected.blink != shown.blink) return false;
  if (expected.background != shown.background) return false;
  // The text colour of a blank shows only under reverse video.
  bool textShows = expected.glyph != " " || expected.reverse;
  if (!textShows) return true;
  return expected.foreground == shown.foreground && expected.bold == shown.bold;
}

}  // namespace

std::vector<CellMismatch> ComparePage(const ShownScreen& screen, const pc::VideoMemory& memory,
                                      const PageCheck& check) {
  std::vector<CellMismatch> mismatches;
  int page = memory.VisiblePage();
  for (int row = 0; row < pc::kRows; ++row) {
    for (int column = 0; column < pc::kColumns; ++column) {
      ShownCell expected = Expected(memory.Read(page, row, column), memory, check);
      ShownCell shown;
      // Rows the screen lacks are compared as unread default cells. A row that is present must
      // have at least pc::kColumns cells, as its width is not checked.
      if (static_cast<std::size_t>(row) < screen.size()) {
        shown = screen[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      }
      if (!Matches(expected, shown, check)) {
        // The cells are described as they were before Matches normalised them, so a default colour
        // appears as -1 even where it counts as grey or black.
        mismatches.push_back({row + 1, column + 1, DescribeStyle(expected.glyph, expected),
                              DescribeStyle(shown.glyph, shown)});
      }
    }
  }
  return mismatches;
}

std::string Describe(const std::vector<CellMismatch>& mismatches) {
  std::string text;
  for (std::size_t first = 0; first < mismatches.size();) {
    // The run always takes in at least the mismatch at `first`, so the outer loop advances.
    // Mismatches of one row must stand together in the list, but their columns need not adjoin:
    // columns 7, 9 and 30 count as 3 cells from column 7.
    std::size_t next = first;
    while (next < mismatches.size() && mismatches[next].row == mismatches[first].row) ++next;
    const CellMismatch& m = mismatches[first];
    text += "row " + std::to_string(m.row) + ", " + std::to_string(next - first) +
            " cells, from column " + std::to_string(m.column) + ": expected " + m.expected +
            ", shown " + m.shown + "\n";
    first = next;
  }
  return text;
}

std::string PageText(const pc::VideoMemory& memory) {
  std::string text;
  int page = memory.VisiblePage();
  for (int row = 0; row < pc::kRows; ++row) {
    for (int column = 0; column < pc::kColumns; ++column) {
      text += Glyph(memory.Read(page, row, column).character);
    }
    text += '\n';
  }
  return text;
}

}  // namespace terminals
