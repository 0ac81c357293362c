/*
 * Finds page 0's last row with text and returns newlines that carry the cursor below it.
 */
#include "terminal/below_page_zero.hpp"

namespace pc {
namespace {

bool RowHoldsText(const VideoMemory& video, int row) {
  for (int column = 0; column < kColumns; ++column) {
    std::uint8_t character = video.Read(0, row, column).character;
    if (character != ' ' && character != 0) return true;
  }
  return false;
}

}  // namespace

std::string CursorBelowPageZero(const VideoMemory& video) {
  int last = kRows - 1;
  while (last >= 0 && !RowHoldsText(video, last)) --last;
  std::string out = "\x1b[0m\r";
  // Cursor on row 3, last text on row 5: three newlines reach row 6.
  for (int row = video.CursorRow(0); row <= last; ++row) out += '\n';
  return out;
}

}  // namespace pc
