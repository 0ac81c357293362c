/*
 * Carries the shell's video calls, which count rows and columns from 1, over to the machine's
 * video memory, which counts from 0. Calls that take a page go through Checked, so an out_of_range
 * from video memory reaches the shell as a RunError; mode and port calls go straight through.
 * ConsoleWrite works from the page's stored cursor, in zero-based positions, and stores the cursor
 * again at its end.
 */
#include "dos/bios_video.hpp"

#include <stdexcept>

#include "dos/run_error.hpp"
#include "hardware/machine.hpp"

namespace dos {
namespace {

// Video memory refuses what lies outside it; the shell sees that as an illegal function call.
template <typename Operation>
auto Checked(Operation operation) {
  try {
    return operation();
  } catch (const std::out_of_range& error) {
    throw RunError(kIllegalFunctionCall, error.what());
  }
}

}  // namespace

void BiosVideo::SetMode(pc::VideoMode mode) {
  machine_.video.SetMode(mode);
}

void BiosVideo::SetActivePage(int page) {
  Checked([&] { machine_.video.SetActivePage(page); });
}

void BiosVideo::SetVisiblePage(int page) {
  Checked([&] { machine_.video.SetVisiblePage(page); });
}

pc::Cell BiosVideo::ReadCell(int page, int row, int column) const {
  return Checked([&] { return machine_.video.Read(page, row - 1, column - 1); });
}

void BiosVideo::WriteCell(int page, int row, int column, std::uint8_t character,
                          std::uint8_t attribute) {
  Checked([&] { machine_.video.Write(page, row - 1, column - 1, {character, attribute}); });
}

void BiosVideo::WriteRepeated(int page, int row, int column, std::uint8_t character,
                              std::uint8_t attribute, int count) {
  Checked([&] { machine_.video.Fill(page, row - 1, column - 1, count, {character, attribute}); });
}

void BiosVideo::SetCursor(int page, int row, int column) {
  Checked([&] { machine_.video.SetCursor(page, row - 1, column - 1); });
}

int BiosVideo::CursorRow(int page) const {
  return Checked([&] { return machine_.video.CursorRow(page) + 1; });
}

int BiosVideo::CursorColumn(int page) const {
  return Checked([&] { return machine_.video.CursorColumn(page) + 1; });
}

void BiosVideo::SetCursorShape(int page, std::uint8_t startLine, std::uint8_t endLine) {
  Checked([&] { machine_.video.SetCursorShape(page, {startLine, endLine}); });
}

void BiosVideo::ConsoleWrite(int page, std::string_view text, std::uint8_t attribute, int lastRow) {
  pc::VideoMemory& video = machine_.video;
  Checked([&] {
    int row = video.CursorRow(page);
    int column = video.CursorColumn(page);
    auto newLine = [&] {
      column = 0;
      // lastRow counts from 1 but row from 0: with lastRow 24, a new line on row 23 scrolls rows 0
      // to 23 up and stays on 23, while one on row 22 just moves down.
      if (row + 1 >= lastRow) {
        video.ScrollUp(page, 0, lastRow - 1, 0x07);
        row = lastRow - 1;
      } else {
        ++row;
      }
    };
    for (char c : text) {
      if (c == '\r') {
        column = 0;
      } else if (c == '\n') {
        newLine();
      } else {
        // The wrap waits for the next character, so a row filled exactly and then ended by LF
        // moves down one row, not two.
        if (column >= pc::kColumns) newLine();
        video.Write(page, row, column, {static_cast<std::uint8_t>(c), attribute});
        ++column;
      }
    }
    // After a filled row column equals kColumns, which is no cell, so the cursor rests on the last
    // column.
    video.SetCursor(page, row, std::min(column, pc::kColumns - 1));
  });
  if (page == 0 && video.VisiblePage() == 0) machine_.display.Show(video);
}

void BiosVideo::WritePort(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case kModeControlPort:
      machine_.video.SetModeControl(value);
      break;
    case kColourSelectPort:
      // Just the low four bits are the border colour: 0x1F gives 15.
      machine_.video.SetBorder(value & 0x0F);
      break;
    default:
      break;  // no other device is emulated
  }
}

pc::VideoMode BiosVideo::Mode() const {
  return machine_.video.Mode();
}

int BiosVideo::VisiblePage() const {
  return machine_.video.VisiblePage();
}

}  // namespace dos
