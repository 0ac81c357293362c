/*
 * Reads and changes the text pages and display state of an emulated adapter in a block of bytes
 * that the caller supplies. Cells lie as pairs of character and attribute; the state bytes hold
 * the mode, border, page numbers and each page's cursor. Changes to cells end in Touch, which
 * counts them and raises the page's version. Page and position arguments out of range throw, while
 * stored page numbers and cursor positions are brought into range as they are read.
 */
#include "hardware/video_memory.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace pc {
namespace {

// Display state bytes behind the four pages.
constexpr std::size_t kModeByte = 0;
constexpr std::size_t kModeControlByte = 1;
constexpr std::size_t kBorderByte = 2;
constexpr std::size_t kActivePageByte = 3;
constexpr std::size_t kVisiblePageByte = 4;
// Page 2, for example, has its row at 8 + 2 * 4 = 16, its column at 17 and its cursor lines at 18
// and 19.
constexpr std::size_t kCursorBytes = 8;  // per page: row, column, start line, end line

void CheckPage(int page) {
  if (page < 0 || page >= kPages) throw std::out_of_range("video page " + std::to_string(page));
}

void CheckPosition(int page, int row, int column) {
  CheckPage(page);
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) {
    // The code counts rows and columns from 0, the message from 1: row 25, column 0 is reported as
    // 26,1.
    throw std::out_of_range("screen position " + std::to_string(row + 1) + "," +
                            std::to_string(column + 1));
  }
}

}  // namespace

// The storage is borrowed and must outlive this object. Its size is checked once here, because
// later accesses use raw pointers and check only page, row and column.
VideoMemory::VideoMemory(std::span<std::uint8_t> storage) : bytes_(storage) {
  if (storage.size() != kFileSize) throw std::invalid_argument("video memory of the wrong size");
}

std::uint8_t* VideoMemory::CellAt(int page, int row, int column) const {
  CheckPosition(page, row, column);
  // Row 2, column 3 lies (2 * 80 + 3) * 2 = 326 bytes into its page.
  return bytes_.data() + page * kPageBytes + (row * kColumns + column) * 2;
}

void VideoMemory::Touch(int page, std::uint64_t cells) {
  cellWrites_ += cells;
  ++pageVersions_[static_cast<std::size_t>(page)];
}

Cell VideoMemory::Read(int page, int row, int column) const {
  const std::uint8_t* cell = CellAt(page, row, column);
  return {cell[0], cell[1]};
}

void VideoMemory::Write(int page, int row, int column, Cell cell) {
  std::uint8_t* at = CellAt(page, row, column);
  at[0] = cell.character;
  at[1] = cell.attribute;
  Touch(page, 1);
}

void VideoMemory::Fill(int page, int row, int column, int count, Cell cell) {
  CheckPosition(page, row, column);
  int first = row * kColumns + column;
  // A run may cross rows but not pages: 20 cells from row 24, column 70 would span 1990 to 2010,
  // so ten are written.
  int last = std::min(first + count, kRows * kColumns);  // the BIOS stops at the page's end
  std::uint8_t* base = bytes_.data() + page * kPageBytes;
  for (int i = first; i < last; ++i) {
    base[i * 2] = cell.character;
    base[i * 2 + 1] = cell.attribute;
  }
  // A count of zero or less writes nothing and leaves the page's version as it was.
  if (last > first) Touch(page, static_cast<std::uint64_t>(last - first));
}

void VideoMemory::ScrollUp(int page, int firstRow, int lastRow, std::uint8_t attribute) {
  CheckPosition(page, firstRow, 0);
  CheckPosition(page, lastRow, 0);
  std::uint8_t* base = bytes_.data() + page * kPageBytes;
  // Goes from the top down, so that each row is copied up before the next one overwrites it. With
  // firstRow equal to lastRow nothing moves and the row is only blanked.
  for (int row = firstRow; row < lastRow; ++row) {
    std::copy_n(base + (row + 1) * kColumns * 2, kColumns * 2, base + row * kColumns * 2);
  }
  for (int column = 0; column < kColumns; ++column) {
    base[(lastRow * kColumns + column) * 2] = ' ';
    base[(lastRow * kColumns + column) * 2 + 1] = attribute;
  }
  // The blanked row counts too: scrolling rows 0 to 24 adds 25 * 80 = 2000 cells.
  Touch(page, static_cast<std::uint64_t>(lastRow - firstRow + 1) * kColumns);
}

VideoMode VideoMemory::Mode() const {
  return static_cast<VideoMode>(StateByte(kModeByte));
}

// Clears all the pages and homes their cursors even when the mode stays the same. The mode control
// and border bytes are left alone.
void VideoMemory::SetMode(VideoMode mode) {
  StateByte(kModeByte) = static_cast<std::uint8_t>(mode);
  for (int page = 0; page < kPages; ++page) {
    Fill(page, 0, 0, kRows * kColumns, Cell{});
    SetCursor(page, 0, 0);
    SetCursorShape(page, CursorShape{});
  }
  SetActivePage(0);
  SetVisiblePage(0);
}

std::uint8_t VideoMemory::ModeControl() const {
  return StateByte(kModeControlByte);
}
void VideoMemory::SetModeControl(std::uint8_t value) {
  StateByte(kModeControlByte) = value;
}
std::uint8_t VideoMemory::Border() const {
  return StateByte(kBorderByte);
}
void VideoMemory::SetBorder(std::uint8_t colour) {
  // Only the low four bits are kept: 0x1E is stored as 0x0E.
  StateByte(kBorderByte) = colour & 0x0F;
}

int VideoMemory::ActivePage() const {
  // The mask turns whatever byte is stored into a page that CheckPage accepts: 7 reads as 3.
  return StateByte(kActivePageByte) & 3;
}
void VideoMemory::SetActivePage(int page) {
  CheckPage(page);
  StateByte(kActivePageByte) = static_cast<std::uint8_t>(page);
}
int VideoMemory::VisiblePage() const {
  return StateByte(kVisiblePageByte) & 3;
}
void VideoMemory::SetVisiblePage(int page) {
  CheckPage(page);
  StateByte(kVisiblePageByte) = static_cast<std::uint8_t>(page);
}

int VideoMemory::CursorRow(int page) const {
  CheckPage(page);
  // A stored row of 200 reads as 24, so the result can be passed on as a screen position.
  return std::min<int>(StateByte(kCursorBytes + page * 4), kRows - 1);
}
int VideoMemory::CursorColumn(int page) const {
  CheckPage(page);
  return std::min<int>(StateByte(kCursorBytes + page * 4 + 1), kColumns - 1);
}
void VideoMemory::SetCursor(int page, int row, int column) {
  CheckPosition(page, row, column);
  StateByte(kCursorBytes + page * 4) = static_cast<std::uint8_t>(row);
  StateByte(kCursorBytes + page * 4 + 1) = static_cast<std::uint8_t>(column);
}
CursorShape VideoMemory::Cursor(int page) const {
  CheckPage(page);
  return {StateByte(kCursorBytes + page * 4 + 2), StateByte(kCursorBytes + page * 4 + 3)};
}
void VideoMemory::SetCursorShape(int page, CursorShape shape) {
  CheckPage(page);
  StateByte(kCursorBytes + page * 4 + 2) = shape.startLine;
  StateByte(kCursorBytes + page * 4 + 3) = shape.endLine;
}

// Sets the mode control and border itself, since SetMode does not reset them.
void VideoMemory::ColdStart() {
  SetMode(VideoMode::kText80Colour);
  SetModeControl(0x29);
  SetBorder(0);
}

}  // namespace pc
