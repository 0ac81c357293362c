#include "core/main_menu_list.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dos/bios_video.hpp"
#include "menus/menu_file_store.hpp"
#include "ui/colours.hpp"

namespace core {

using state::Shell;
using state::ShellState;
namespace {

constexpr int kRowsPerColumn = 20;
constexpr int kCellWidth = 34;  // the number (2), a blank, the title and blanks (31)

void DrawEntryNumber(dos::BiosVideo& video, const ShellState& state, int n, CellPosition at) {
  std::uint8_t attribute = state.entryNumberAttribute;
  char tens = n < 10 ? ' ' : static_cast<char>('0' + n / 10);
  char units = static_cast<char>('0' + n % 10);
  video.WriteCell(state.activePage, at.row, at.column, tens, attribute);
  video.WriteCell(state.activePage, at.row, at.column + 1, units, attribute);
}

void DrawEntryTitle(dos::BiosVideo& video, const ShellState& state, const std::string& title,
                    CellPosition at) {
  std::uint8_t normal = ui::Attribute(state.foreColour, state.backColour);
  for (int i = 2; i < kCellWidth; ++i) {
    std::size_t letter = static_cast<std::size_t>(i - 3);
    // The title holds at most 30 characters, so the cell always ends in a blank.
    char c = i >= 3 && letter < title.size() && letter < 30 ? title[letter] : ' ';
    video.WriteCell(state.activePage, at.row, at.column + i, static_cast<std::uint8_t>(c), normal);
  }
}

// The working entry before record n is read into it.
void StartWorkingEntry(Shell& shell, int n) {
  shell.workingEntry = {};
  shell.workingEntry.recordNumber = n;
}

}  // namespace

// Both columns start on row 3: entry 20 lands on row 22, column 2, and entry 21 on row 3, column
// 42.
CellPosition EntryCell(int n) {
  if (n <= kRowsPerColumn) return {n + 2, 2};
  return {n - kRowsPerColumn + 2, 42};
}

void ReadMenuEntry(Shell& shell, int n) {
  StartWorkingEntry(shell, n);
  menus::ReadEntry(shell, n);
}

void DrawMenuList(Shell& shell) {
  // The whole list in one read where the file gives it; else entry by entry, each failure
  // reported at its own entry.
  std::optional<std::vector<menus::RecordBytes>> entries = menus::ReadAllEntries(shell);
  for (int n = 1; n <= menus::kEntries; ++n) {
    CellPosition at = EntryCell(n);
    DrawEntryNumber(shell.video, shell.state, n, at);
    StartWorkingEntry(shell, n);
    if (entries) {
      menus::DecodeEntry(shell, n, (*entries)[static_cast<std::size_t>(n - 1)]);
    } else {
      menus::ReadEntry(shell, n);
    }
    DrawEntryTitle(shell.video, shell.state, shell.workingEntry.title, at);
  }
}

}  // namespace core
