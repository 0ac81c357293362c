#pragma once
// The glyphs of the large clock: the digits 0..9 and the colon, each 7 rows of 7 cells. A row is
// a 7-bit mask, 64 for the leftmost cell and 1 for the rightmost; only the five middle cells are
// ever lit, so neighbouring glyphs stand apart by two unlit cells.

#include <array>
#include <cstdint>

namespace signoff {

constexpr int kGlyphSize = 7;
constexpr int kColonGlyph = 10;

using ClockGlyph = std::array<std::uint8_t, kGlyphSize>;

// Glyph g is for the character '0' + g; the colon ':' is glyph 10.
extern const std::array<ClockGlyph, 11> kClockFont;

// Whether cell (row, column), both 0..6, of a glyph is lit.
bool IsLit(const ClockGlyph& glyph, int row, int column);

}  // namespace signoff
