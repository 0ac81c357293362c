#pragma once
// Video memory of a colour text adapter: four pages of 80 x 25 (character, attribute) cells,
// plus the display state the BIOS and the adapter keep (mode, mode-control byte, border,
// active and visible page, cursor position and shape of each page). It lives in video.bin, so
// it outlives a program as it would on a PC. Rows and columns here count from 0, as the BIOS
// counts them.

#include <cstddef>
#include <cstdint>
#include <span>

#include "hardware/text_cell.hpp"

namespace pc {

class VideoMemory {
 public:
  static constexpr std::size_t kPageBytes = kRows * kColumns * 2;   // 4000
  static constexpr std::size_t kStateOffset = kPages * kPageBytes;  // 16000
  static constexpr std::size_t kFileSize = 16384;

  // `storage` is kFileSize bytes: a mapping of video.bin or a plain buffer.
  explicit VideoMemory(std::span<std::uint8_t> storage);

  Cell Read(int page, int row, int column) const;
  void Write(int page, int row, int column, Cell cell);
  // Writes `count` copies of a cell from (row, column) on, running on to the next rows.
  void Fill(int page, int row, int column, int count, Cell cell);
  // Moves rows firstRow+1..lastRow up by one; lastRow becomes blanks in `attribute`.
  void ScrollUp(int page, int firstRow, int lastRow, std::uint8_t attribute);

  VideoMode Mode() const;
  // Sets the display mode: clears all four pages to blanks in 7 on 0, cursors home, page 0.
  void SetMode(VideoMode mode);
  std::uint8_t ModeControl() const;  // the byte last written to the mode-control register
  void SetModeControl(std::uint8_t value);
  bool BlinkEnabled() const { return (ModeControl() & 0x20) != 0; }
  std::uint8_t Border() const;
  void SetBorder(std::uint8_t colour);

  int ActivePage() const;
  void SetActivePage(int page);
  int VisiblePage() const;
  void SetVisiblePage(int page);

  int CursorRow(int page) const;
  int CursorColumn(int page) const;
  void SetCursor(int page, int row, int column);
  CursorShape Cursor(int page) const;
  void SetCursorShape(int page, CursorShape shape);

  // A cold start: mode 3, blinking on, colour burst on, every page blank, cursors home.
  void ColdStart();

  // Counts for tests and for the display: every cell written since this object was made, and
  // a number that changes whenever a page's cells change.
  std::uint64_t CellWrites() const { return cellWrites_; }
  std::uint64_t PageVersion(int page) const {
    return pageVersions_[static_cast<std::size_t>(page)];
  }

 private:
  std::uint8_t* CellAt(int page, int row, int column) const;
  std::uint8_t& StateByte(std::size_t offset) const { return bytes_[kStateOffset + offset]; }
  void Touch(int page, std::uint64_t cells);

  std::span<std::uint8_t> bytes_;
  std::uint64_t cellWrites_ = 0;
  std::uint64_t pageVersions_[kPages] = {};
};

}  // namespace pc
