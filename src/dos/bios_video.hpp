#pragma once
// The BIOS video services and the display adapter's registers as the shell uses them. Rows and
// columns count from 1 here, as the shell counts them. A page or position out of range is
// run-time failure 5 (illegal function call).

#include <cstdint>
#include <string_view>

#include "hardware/machine_fwd.hpp"
#include "hardware/text_cell.hpp"

namespace dos {

// The colour adapter's I/O ports.
constexpr std::uint16_t kModeControlPort = 0x3D8;
constexpr std::uint16_t kColourSelectPort = 0x3D9;

class BiosVideo {
 public:
  explicit BiosVideo(pc::Machine& machine) : machine_(machine) {}

  pc::VideoMode Mode() const;
  // Sets the mode, which clears every page.
  void SetMode(pc::VideoMode mode);
  void SetActivePage(int page);
  void SetVisiblePage(int page);
  int VisiblePage() const;

  pc::Cell ReadCell(int page, int row, int column) const;
  void WriteCell(int page, int row, int column, std::uint8_t character, std::uint8_t attribute);
  // `count` copies from (row, column), running on into the next rows.
  void WriteRepeated(int page, int row, int column, std::uint8_t character, std::uint8_t attribute,
                     int count);
  void SetCursor(int page, int row, int column);
  int CursorRow(int page) const;
  int CursorColumn(int page) const;
  void SetCursorShape(int page, std::uint8_t startLine, std::uint8_t endLine);

  // Console output at the cursor of a page: characters in `attribute`, CR to column 1, LF to
  // column 1 of the next row; past `lastRow` the rows 1..lastRow scroll up by one. On the
  // visible page 0 the text also goes to the terminal as a stream.
  void ConsoleWrite(int page, std::string_view text, std::uint8_t attribute, int lastRow = 25);

  // The adapter's registers: kModeControlPort, kColourSelectPort (the border colour).
  void WritePort(std::uint16_t port, std::uint8_t value);

 private:
  pc::Machine& machine_;
};

}  // namespace dos
