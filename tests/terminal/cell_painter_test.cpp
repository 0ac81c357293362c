#include "terminal/cell_painter.hpp"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>

#include "base/cp437.hpp"

namespace pc {
namespace {

// A cell as a terminal shows it.
struct CellLook {
  char32_t glyph;
  int foreground, background;  // -2 where not one of the palette's
  bool bold, blink, reverse, underline;
};

// A terminal that the painter's bytes are written to, read back cell by cell.
class Terminal {
 public:
  Terminal() : vterm_(vterm_new(kRows, kColumns)) {
    vterm_set_utf8(vterm_, 1);
    state_ = vterm_obtain_state(vterm_);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vterm_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Write(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

  CellLook Look(int index) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{index / kColumns, index % kColumns}, &cell);
    return {cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]),
            Indexed(cell.fg),
            Indexed(cell.bg),
            cell.attrs.bold != 0,
            cell.attrs.blink != 0,
            cell.attrs.reverse != 0,
            cell.attrs.underline != 0};
  }

  // The SGR state that the next glyph is written in.
  TerminalStyle Pen() const {
    VTermValue value;
    TerminalStyle pen;
    vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &value);
    pen.foreground = Indexed(value.color);
    vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &value);
    pen.background = Indexed(value.color);
    vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &value);
    pen.bold = value.boolean;
    vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &value);
    pen.blink = value.boolean;
    vterm_state_get_penattr(state_, VTERM_ATTR_REVERSE, &value);
    pen.reverse = value.boolean;
    vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &value);
    pen.underline = value.number != 0;
    return pen;
  }

 private:
  static int Indexed(const VTermColor& colour) {
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -2;
  }

  VTerm* vterm_;
  VTermState* state_;
  VTermScreen* screen_;
};

CellLook ExpectedLook(Cell cell, const AttributeContext& context) {
  TerminalStyle style = StyleForAttribute(cell.attribute, context);
  if (context.palette == TerminalPalette::kMonochrome) {
    style.foreground = style.background = -2;  // the terminal's own
  }
  char32_t glyph = GlyphShown(cell.attribute, context) ? Cp437ToUnicode(cell.character) : U' ';
  return {glyph,       style.foreground, style.background, style.bold,
          style.blink, style.reverse,    style.underline};
}

// What is seen of a cell, as text for the failure message. For a cell that should show a full
// block, a blank whose background is the block's colour looks the same as the block on any
// background; the text colour of a blank that stands for a full block or a hidden glyph does
// not show; every other cell is seen exactly as its glyph in its colours.
std::string Seen(CellLook look, bool fullBlock, bool glyphHidden) {
  if (fullBlock && look.glyph == U'\u2588' && !look.bold && !look.blink && !look.reverse &&
      !look.underline) {
    look = {U' ', -1, look.foreground, false, false, false, false};
  } else if ((fullBlock || glyphHidden) && look.glyph == U' ') {
    look.foreground = -1;
  }
  std::string text;
  AppendUtf8(text, look.glyph);
  return text + "/" + (look.foreground < 0 ? "*" : std::to_string(look.foreground)) + "/" +
         std::to_string(look.background) + (look.bold ? "/b" : "") + (look.blink ? "/k" : "") +
         (look.reverse ? "/r" : "") + (look.underline ? "/u" : "");
}

// `lineMoves`: bare LF and CR and the reverse index may move the cursor.
PaintStyle How(bool canRepeat, bool lineMoves = false,
               TerminalPalette palette = TerminalPalette::kSixteen) {
  return {{true, palette},
          canRepeat,
          [](std::string& out, std::uint8_t byte) { AppendUtf8(out, Cp437ToUnicode(byte)); },
          lineMoves,
          lineMoves};
}

// Whether the terminal shows cell `index` as `wanted` looks.
::testing::AssertionResult ShowsCell(const Terminal& terminal, int index, Cell wanted,
                                     const PaintStyle& how) {
  bool fullBlock = wanted.character == 0xDB;
  bool glyphHidden = !GlyphShown(wanted.attribute, how.context);
  std::string seen = Seen(terminal.Look(index), fullBlock, glyphHidden);
  std::string expected = Seen(ExpectedLook(wanted, how.context), fullBlock, glyphHidden);
  if (seen == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "cell " << index << " shows " << seen << ", not " << expected;
}

// Checks that the terminal shows every cell of `wanted`.
void ExpectShown(const Terminal& terminal, const CellPicture& wanted, const PaintStyle& how,
                 const std::string& when) {
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    ASSERT_TRUE(ShowsCell(terminal, static_cast<int>(i), wanted[i], how)) << when;
  }
}

// Pictures that change a few cells at a time, in few glyphs and looks so that runs, repeats
// and shared looks come up often: after each paint the terminal shows every cell as wanted.
TEST(CellPainter, TheTerminalShowsWhatIsWantedAfterEveryPaint) {
  const std::uint8_t glyphs[] = {' ', 'A', 0xB0, 0xDB, 0xCD};
  // Blinking yellow: a full block in it stays one; blue on black is underlined on a monochrome
  // display, and blue on blue hidden.
  const std::uint8_t attributes[] = {0x17, 0x1E, 0x71, 0x07, 0x9E, 0x01, 0x11};
  struct Way {
    bool canRepeat, lineMoves;
    TerminalPalette palette;
  };
  for (Way way : {Way{false, false, TerminalPalette::kSixteen},
                  {true, false, TerminalPalette::kSixteen},
                  {true, true, TerminalPalette::kSixteen},
                  {true, true, TerminalPalette::kEight},
                  {true, true, TerminalPalette::kMonochrome}}) {
    auto [canRepeat, lineMoves, palette] = way;
    std::mt19937 random(canRepeat ? 7 : 3);
    auto pick = [&](const auto& from) { return from[random() % std::size(from)]; };
    Terminal terminal;
    PaintStyle how = How(canRepeat, lineMoves, palette);
    CellPicture wanted, shown;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      wanted[i] = {pick(glyphs), pick(attributes)};
      shown[i] = {wanted[i].character, static_cast<std::uint8_t>(~wanted[i].attribute)};
    }
    PaintState current;
    for (int round = 0; round < 60; ++round) {
      std::string out;
      current = PaintChanges(wanted, shown, how, current, out);
      terminal.Write(out);
      ASSERT_EQ(shown, wanted);
      std::string when = "after round " + std::to_string(round) + " repeat " +
                         std::to_string(canRepeat) + " line moves " + std::to_string(lineMoves) +
                         " palette " + std::to_string(static_cast<int>(palette));
      ExpectShown(terminal, wanted, how, when);
      // The painter's SGR state is the terminal's, even where a blank's text colour was kept.
      ASSERT_TRUE(current.style) << when;
      TerminalStyle pen = terminal.Pen();
      if (palette == TerminalPalette::kMonochrome) {
        pen.foreground = current.style->foreground;  // no colour is set: the terminal's own
        pen.background = current.style->background;
      }
      ASSERT_EQ(pen, *current.style) << when;
      // The next picture: a few cells, a run along a row, or a column, as a clock's digit.
      int start = static_cast<int>(random() % wanted.size());
      int kind = round % 3;
      for (int step = 0; step < 12; ++step) {
        int cell = kind == 0   ? static_cast<int>(random() % wanted.size())
                   : kind == 1 ? start + step
                               : start + step * kColumns;
        if (cell < static_cast<int>(wanted.size())) wanted[cell] = {pick(glyphs), pick(attributes)};
      }
    }
  }
}

// The clock's seconds: digits of full blocks on light shades, 5 x 7 cells, the cursor parked at
// the top left after each second as the clock screen's visible cursor is.
TEST(CellPainter, TheClocksDigitsChangeOnTheTerminalInFewBytes) {
  const char* font[10][7] = {{".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
                             {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
                             {".###.", "#...#", "....#", "..##.", ".#...", "#....", "#####"},
                             {".###.", "#...#", "....#", "..##.", "....#", "#...#", ".###."},
                             {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
                             {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
                             {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},
                             {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
                             {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
                             {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}};
  auto picture = [&](int digit) {
    CellPicture cells;
    cells.fill({0xB0, 0x11});
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 5; ++column) {
        if (font[digit][row][column] == '#')
          cells[(row + 1) * kColumns + 62 + column] = {0xDB, 0x1E};
      }
    }
    return cells;
  };
  // Bytes of a minute of seconds, with the terminal's line moves and the cursor known, and
  // without.
  std::size_t bytes[2] = {0, 0};
  for (bool lineMoves : {true, false}) {
    PaintStyle how = How(true, lineMoves);
    Terminal terminal;
    CellPicture shown = picture(0);
    shown.fill({0xB0, 0x12});  // none taken to be shown
    PaintState state;
    for (int second = 0; second <= 60; ++second) {
      CellPicture wanted = picture(second % 10);
      std::string out;
      state = PaintChanges(wanted, shown, how, state, out);
      out += "\x1b[H";
      state.cursor = lineMoves ? std::optional<int>(0) : std::nullopt;
      terminal.Write(out);
      ExpectShown(terminal, wanted, how, "at second " + std::to_string(second));
      if (second > 0) bytes[lineMoves ? 0 : 1] += out.size();
    }
  }
  EXPECT_LT(bytes[0] * 10, bytes[1] * 9) << bytes[0] << " against " << bytes[1];
}

TEST(CellPainter, WritesOnlyTheChangedCellsWithShortMoves) {
  CellPicture shown;
  shown.fill({' ', 0x17});
  CellPicture wanted = shown;
  wanted[2 * kColumns + 10] = {'A', 0x17};
  wanted[2 * kColumns + 12] = {'B', 0x17};  // two cells on: written over, not moved to
  wanted[3 * kColumns + 12] = {'C', 0x17};  // one row down, one left of the cursor
  std::string out;
  TerminalStyle blue = StyleForAttribute(0x17, How(false).context);
  PaintChanges(wanted, shown, How(false), {blue, {}}, out);
  EXPECT_EQ(out, "\x1b[3;11HA B\x1b[B\bC");
}

// The clock's lit cells, full blocks in yellow, are blanks on yellow: between them and the
// unlit light shades in blue on black only the background changes, the blue text kept.
TEST(CellPainter, AFullBlockIsABlankInItsColourKeepingTheTextColour) {
  CellPicture shown;
  shown.fill({0xB0, 0x01});
  CellPicture wanted = shown;
  wanted[1] = wanted[2] = wanted[3] = {0xDB, 0x0E};
  shown[4] = {0xDB, 0x0E};
  TerminalStyle unlit = StyleForAttribute(0x01, How(true).context);
  std::string out;
  PaintState after = PaintChanges(wanted, shown, How(true), {unlit, 1}, out);
  EXPECT_EQ(out, "\x1b[103m   \x1b[40m\u2591");
  EXPECT_EQ(after.style, unlit);
  // Eight colours show bright yellow as bold brown, which no background is: a block stays one.
  PaintStyle eight = How(true, false, TerminalPalette::kEight);
  shown.fill({0xB0, 0x01});
  out.clear();
  PaintChanges(wanted, shown, eight, {StyleForAttribute(0x01, eight.context), 1}, out);
  EXPECT_EQ(out, "\x1b[1;33m\u2588\u2588\u2588");
}

// Text in its background's colour, as the clock's unlit light shades in blue on blue, shows
// only the background: it is a blank, and the text colour in force is kept.
TEST(CellPainter, AGlyphInItsBackgroundsColourIsABlankKeepingTheTextColour) {
  struct Case {
    Cell cell;
    TerminalPalette palette;
    std::string written;
  };
  for (const Case& test : {Case{{0xB0, 0x11}, TerminalPalette::kSixteen, "\x1b[44m "},
                           {{'A', 0x11}, TerminalPalette::kEight, "\x1b[44m "},
                           {{0xB0, 0x01}, TerminalPalette::kSixteen, "\x1b[34m\u2591"}}) {
    PaintStyle how = How(false, false, test.palette);
    CellPicture shown;
    shown.fill({' ', 0x07});
    CellPicture wanted = shown;
    wanted[1] = test.cell;
    std::string out;
    PaintChanges(wanted, shown, how, {StyleForAttribute(0x07, how.context), 1}, out);
    EXPECT_EQ(out, test.written) << int{test.cell.attribute};
  }
  // The clock's digit: lit blanks on yellow, then unlit ones on blue, only the background set.
  CellPicture shown;
  shown.fill({0xB0, 0x11});
  CellPicture wanted = shown;
  wanted[1] = wanted[2] = wanted[3] = {0xDB, 0x1E};
  shown[4] = {0xDB, 0x1E};
  std::string out;
  PaintChanges(wanted, shown, How(false), {StyleForAttribute(0x11, How(false).context), 1}, out);
  EXPECT_EQ(out, "\x1b[103m   \x1b[44m ");
}

TEST(CellPainter, RepeatsARunOfOneGlyphWhereThatIsShorter) {
  CellPicture shown;
  shown.fill({' ', 0x07});
  CellPicture wanted = shown;
  for (int column = 0; column < 10; ++column) wanted[column] = {'-', 0x07};
  // Repeating three more is not shorter.
  for (int column = 0; column < 4; ++column) wanted[kColumns + column] = {'-', 0x07};
  // Two cells with four between that already show the glyph: repeated across them.
  for (int column = 0; column < 6; ++column) wanted[2 * kColumns + column] = {'-', 0x07};
  for (int column = 1; column < 5; ++column) shown[2 * kColumns + column] = {'-', 0x07};
  TerminalStyle grey = StyleForAttribute(0x07, How(true).context);
  std::string out;
  PaintChanges(wanted, shown, How(true), {grey, {}}, out);
  EXPECT_EQ(out, "\x1b[H-\x1b[9b\x1b[2H----\x1b[3H-\x1b[5b");
}

// Some terminals with REP repeat only an ASCII glyph (tmux before 3.5) and drop or mangle the
// repeat of any other: a run of any other glyph is written out, a full block drawn as a blank
// in its colour is repeated.
TEST(CellPainter, RepeatsOnlyAPlainAsciiGlyph) {
  struct Case {
    std::uint8_t glyph, attribute;
    TerminalPalette palette;
    std::string run;  // what the run of twelve cells is written as
  };
  const std::string twelve = "\x1b[11b";
  auto times = [](const std::string& glyph) {
    std::string run;
    for (int i = 0; i < 12; ++i) run += glyph;
    return run;
  };
  for (const Case& test : {Case{'x', 0x07, TerminalPalette::kSixteen, "x" + twelve},
                           {' ', 0x07, TerminalPalette::kSixteen, " " + twelve},
                           {0xDB, 0x07, TerminalPalette::kSixteen, "\x1b[47m " + twelve},
                           {0xDB, 0x70, TerminalPalette::kMonochrome, "\x1b[7m" + times("█")},
                           {0xB0, 0x07, TerminalPalette::kSixteen, times("░")},
                           {0xB1, 0x07, TerminalPalette::kSixteen, times("▒")},
                           {0xCD, 0x07, TerminalPalette::kSixteen, times("═")},
                           {0xC4, 0x07, TerminalPalette::kSixteen, times("─")}}) {
    PaintStyle how = How(true, false, test.palette);
    CellPicture wanted;
    wanted.fill({' ', 0x07});
    CellPicture shown = wanted;
    for (int column = 0; column < 12; ++column) {
      wanted[kColumns + column] = {test.glyph, test.attribute};
      shown[kColumns + column] = {'.', 0x07};
    }
    std::string out;
    PaintChanges(wanted, shown, how, {StyleForAttribute(0x07, how.context), kColumns}, out);
    EXPECT_EQ(out, test.run) << "glyph " << int{test.glyph};
  }
}

// A frame's line across the whole row: repeated up to the last column, its corner stays on
// the row.
TEST(CellPainter, AFrameLineAcrossTheRowStaysOnItsRow) {
  PaintStyle how = How(true);
  for (int corner : {kColumns - 1, kColumns - 2, kColumns - 3}) {
    CellPicture shown;
    shown.fill({' ', 0x07});
    CellPicture wanted = shown;
    for (int column = 0; column < corner; ++column) wanted[kColumns + column] = {0xCD, 0x07};
    wanted[kColumns + corner] = {0xBE, 0x07};
    Terminal terminal;
    std::string out;
    PaintChanges(wanted, shown, how, {}, out);
    terminal.Write(out);
    for (int cell = kColumns; cell <= kColumns + corner; ++cell) {
      ASSERT_TRUE(ShowsCell(terminal, cell, wanted[cell], how)) << "corner at " << corner;
    }
    EXPECT_EQ(terminal.Look(2 * kColumns).glyph, U' ') << "corner at " << corner;
  }
}

}  // namespace
}  // namespace pc
