#include "pc/cell_painter.hpp"

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>

#include "pc/cp437.hpp"

namespace pc {
namespace {

// A terminal that the painter's bytes are written to, read back cell by cell.
class Terminal {
 public:
  Terminal() : vterm_(vterm_new(kRows, kColumns)) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
  }
  ~Terminal() { vterm_free(vterm_); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  void Write(const std::string& bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

  // Glyph, text colour, background and boldness of a cell, as text for the failure message.
  std::string Look(int index) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{index / kColumns, index % kColumns}, &cell);
    auto colour = [](const VTermColor& c) {
      return VTERM_COLOR_IS_INDEXED(&c) ? std::to_string(c.indexed.idx) : std::string("?");
    };
    std::string glyph;
    AppendUtf8(glyph, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
    return glyph + "/" + colour(cell.fg) + "/" + colour(cell.bg) + (cell.attrs.bold ? "/b" : "");
  }

 private:
  VTerm* vterm_;
  VTermScreen* screen_;
};

std::string ExpectedLook(Cell cell, const AttributeContext& context) {
  TerminalStyle style = StyleForAttribute(cell.attribute, context);
  std::string glyph;
  AppendUtf8(glyph, Cp437ToUnicode(cell.character));
  return glyph + "/" + std::to_string(style.foreground) + "/" + std::to_string(style.background) +
         (style.bold ? "/b" : "");
}

// `lineMoves`: bare LF and CR and the reverse index may move the cursor.
PaintStyle How(bool canRepeat, bool lineMoves = false) {
  return {{true, false, TerminalPalette::kSixteen},
          canRepeat,
          [](std::string& out, std::uint8_t byte) { AppendUtf8(out, Cp437ToUnicode(byte)); },
          lineMoves,
          lineMoves};
}

// Checks that the terminal shows every cell of `wanted`.
void ExpectShown(const Terminal& terminal, const CellPicture& wanted, const PaintStyle& how,
                 const std::string& when) {
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    ASSERT_EQ(terminal.Look(static_cast<int>(i)), ExpectedLook(wanted[i], how.context))
        << "cell " << i << " " << when;
  }
}

// Pictures that change a few cells at a time, in few glyphs and looks so that runs, repeats
// and shared looks come up often: after each paint the terminal shows every cell as wanted.
TEST(CellPainter, TheTerminalShowsWhatIsWantedAfterEveryPaint) {
  const std::uint8_t glyphs[] = {' ', 'A', 0xB0, 0xDB, 0xCD};
  const std::uint8_t attributes[] = {0x17, 0x1E, 0x71, 0x07};
  for (auto [canRepeat, lineMoves] : {std::pair(false, false), {true, false}, {true, true}}) {
    std::mt19937 random(canRepeat ? 7 : 3);
    auto pick = [&](const auto& from) { return from[random() % std::size(from)]; };
    Terminal terminal;
    PaintStyle how = How(canRepeat, lineMoves);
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
      ExpectShown(terminal, wanted, how,
                  "after round " + std::to_string(round) + " repeat " + std::to_string(canRepeat) +
                      " line moves " + std::to_string(lineMoves));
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

TEST(CellPainter, RepeatsARunOfOneGlyphWhereThatIsShorter) {
  CellPicture shown;
  shown.fill({' ', 0x07});
  CellPicture wanted = shown;
  for (int column = 0; column < 10; ++column) wanted[column] = {0xCD, 0x07};
  wanted[kColumns] = wanted[kColumns + 1] = {0xCD, 0x07};  // repeating one more is not shorter
  // Two cells with two between that already show the glyph: repeated across them.
  shown[2 * kColumns + 1] = shown[2 * kColumns + 2] = {0xCD, 0x07};
  wanted[2 * kColumns] = wanted[2 * kColumns + 1] = wanted[2 * kColumns + 2] =
      wanted[2 * kColumns + 3] = {0xCD, 0x07};
  TerminalStyle grey = StyleForAttribute(0x07, How(true).context);
  std::string out;
  PaintChanges(wanted, shown, How(true), {grey, {}}, out);
  EXPECT_EQ(out, "\x1b[H═\x1b[9b\x1b[2H══\x1b[3H═\x1b[3b");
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
      ASSERT_EQ(terminal.Look(cell), ExpectedLook(wanted[cell], how.context))
          << "cell " << cell << ", corner at " << corner;
    }
    EXPECT_EQ(terminal.Look(2 * kColumns).substr(0, 2), " /") << "corner at " << corner;
  }
}

}  // namespace
}  // namespace pc
