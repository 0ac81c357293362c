/*
 * Judges what is left on screen purely by reading cells, so both functions can run before start-up
 * draws anything.
 */
#include "core/previous_screen.hpp"

namespace core {
namespace {

bool RowIsBlank(const dos::BiosVideo& video, int page, int row) {
  for (int column = 1; column <= 40; ++column) {
    if (video.ReadCell(page, row, column).character != ' ') return false;
  }
  return true;
}

}  // namespace

int ScreenScan(const dos::BiosVideo& video, int page) {
  int count = 0;
  for (int row = 1; row <= 25; ++row) {
    if (!RowIsBlank(video, page, row) || row == 1) {
      // count is one more than the blank rows since the last text: text on row 10 brings it to 4
      // at row 13, and blank row 14 returns 10.
      count = 1;
    } else if (count < 4) {
      ++count;
    } else {
      return row - 4;
    }
  }
  return 26 - count;
}

bool IntactMenuTest(const dos::BiosVideo& video, std::uint8_t entryNumberAttribute) {
  for (int i = 0; i <= 8; ++i) {
    pc::Cell cell = video.ReadCell(1, i + 3, 3);
    if (cell.character != '1' + i || cell.attribute != entryNumberAttribute) return false;
  }
  return true;
}

}  // namespace core
