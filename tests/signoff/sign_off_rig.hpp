#pragma once
// The sign-off screen on the test machine: colours 7 on 1 with highlight 14, the main menu's
// page 1 on view, the clock drawn in 0xDB (colour 14) and 0xB0 (colour 3), and the message
// queue up to date today, so that the daily check has nothing to do.

#include <array>
#include <string>

#include "hardware/resident_layout.hpp"
#include "signoff/clock_font.hpp"
#include "signoff/sign_off_screen.hpp"
#include "support/test_shell.hpp"
#include "ui/colours.hpp"

namespace signoff {

constexpr std::uint8_t kLit = 0xDB, kUnlit = 0xB0;
constexpr int kLitColour = 14, kUnlitColour = 3;
constexpr std::uint8_t kF1 = 59, kF2 = 60, kF3 = 61, kF4 = 62, kF5 = 63, kF6 = 64, kF7 = 65,
                       kF10 = 68, kShiftF7 = 90, kUp = 72, kDown = 80, kShiftTab = 15;

struct SignOffRig {
  explicit SignOffRig(pc::DateTime now = {2026, 12, 22, 2, 9, 30, 0, 0}) {
    namespace layout = pc::resident;
    t.AttachArea();
    t.ShowPage(1);
    t.shell.state.borderColour = 5;
    t.area.WriteAreaByte(layout::kLitChar, kLit);
    t.area.WriteAreaByte(layout::kLitColour, kLitColour);
    t.area.WriteAreaByte(layout::kUnlitChar, kUnlit);
    t.area.WriteAreaByte(layout::kUnlitColour, kUnlitColour);
    t.area.WriteAreaByte(layout::kClockForm, 24);
    t.area.WriteAreaByte(layout::kMessageQueueDay, static_cast<std::uint8_t>(now.day));
    t.test.clock().Set(now);
  }

  // Runs the screen through the scripted keys, then leaves it with F7.
  state::ScreenId Run() {
    keys().Extended(kF7);
    return ShowSignOffScreen(t.shell);
  }
  testing_machine::ScriptedKeyboard& keys() { return t.test.keyboard(); }

  // Cells of page 3 as text.
  std::string Cells(int row, int column, int count) const {
    return t.test.Row(3, row).substr(static_cast<std::size_t>(column - 1),
                                     static_cast<std::size_t>(count));
  }
  pc::Cell CellAt(int row, int column) const { return t.test.CellAt(3, row, column); }
  std::string Title() const { return Cells(9, 33, 16); }
  std::string FillLine() const { return std::string(78, static_cast<char>(kUnlit)); }

  // The characters the large clock shows, read from the glyphs of `count` blocks from
  // `firstColumn` on; '?' for a block that is no glyph.
  std::string ClockShown(int firstColumn, int count) const {
    std::string text;
    for (int p = 0; p < count; ++p) text += GlyphAt(firstColumn + kGlyphSize * p);
    return text;
  }
  char GlyphAt(int column) const {
    for (int g = 0; g <= kColonGlyph; ++g) {
      if (BlockIs(kClockFont[static_cast<std::size_t>(g)], column)) {
        return g == kColonGlyph ? ':' : static_cast<char>('0' + g);
      }
    }
    return '?';
  }
  bool BlockIs(const ClockGlyph& glyph, int column) const {
    for (int i = 0; i < kGlyphSize; ++i) {
      for (int j = 0; j < kGlyphSize; ++j) {
        std::uint8_t expected = IsLit(glyph, i, j) ? kLit : kUnlit;
        if (CellAt(2 + i, column + j).character != expected) return false;
      }
    }
    return true;
  }

  // The day numbers of one week row by weekday, Sunday first, without the fill before them.
  std::array<std::string, 7> Week(int row) const {
    std::array<std::string, 7> days;
    for (int w = 1; w <= 7; ++w) {
      std::string cells = Cells(row, 11 * w - 4, 2);
      std::erase(cells, static_cast<char>(kUnlit));
      days[static_cast<std::size_t>(w - 1)] = cells;
    }
    return days;
  }

  testing_machine::TestShell t;
};

}  // namespace signoff
