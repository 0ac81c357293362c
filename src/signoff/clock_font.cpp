/*
 * Holds the dot patterns of the clock's characters and tests single cells of them.
 */
#include "signoff/clock_font.hpp"

namespace signoff {

const std::array<ClockGlyph, 11> kClockFont{{
    {28, 34, 34, 34, 34, 34, 28},  // 0
    {8, 8, 8, 8, 8, 8, 8},         // 1
    {28, 34, 4, 8, 16, 32, 62},    // 2
    {28, 34, 2, 12, 2, 34, 28},    // 3
    {4, 12, 20, 36, 62, 4, 4},     // 4
    {62, 32, 60, 2, 2, 34, 28},    // 5
    {4, 8, 16, 60, 34, 34, 28},    // 6
    {62, 34, 2, 4, 8, 8, 8},       // 7
    {28, 34, 34, 28, 34, 34, 28},  // 8
    {28, 34, 34, 30, 4, 8, 16},    // 9
    {0, 0, 8, 0, 8, 0, 0},         // :
}};

// Column 0 is the highest of the seven bits, so the shift is 6 - column: a row of 28 (16 + 8 + 4)
// lights columns 2, 3 and 4.
bool IsLit(const ClockGlyph& glyph, int row, int column) {
  return (glyph[static_cast<std::size_t>(row)] & (1 << (kGlyphSize - 1 - column))) != 0;
}

}  // namespace signoff
