#pragma once
// The menu list on page 1: entries 1..20 in the left column and 21..40 in the right one, each
// cell its number in reverse video, a blank and the entry's title. Every number is shown, also
// for a free entry; start-up finds the units digits of entries 1..9 in column 3 of rows 3..11
// and so knows that the list still stands.

#include "state/shell.hpp"

namespace core {

struct CellPosition {
  int row;
  int column;
};

// Where the cell of entry n (1..40) starts.
CellPosition EntryCell(int n);
// Reads each entry of the open menu into the working entry and draws its cell on the active
// page.
void DrawMenuList(state::Shell& shell);
// Reads record n into the working entry. A record that cannot be read leaves an empty entry
// behind, so that whatever the entry held before is never taken for it.
void ReadMenuEntry(state::Shell& shell, int n);

}  // namespace core
