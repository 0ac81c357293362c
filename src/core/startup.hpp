#pragma once
// The start of a run: the error trap, the resident blocks, the display settings, the command
// processor's location, and whether the main menu of the previous run still stands on page 1.

#include "core/resident_area.hpp"
#include "core/screens.hpp"
#include "core/shell.hpp"

namespace core {

// The row of the last text of a page before its first run of four blank rows (a row counts as
// blank when its columns 1..40 are blank), or of the last text of the page; row 1 counts as
// text.
int ScreenScan(const dos::BiosVideo& video, int page);
// Whether the units digits of menu entries 1..9 stand on page 1 in the entry-number attribute.
bool IntactMenuTest(const dos::BiosVideo& video, std::uint8_t entryNumberAttribute);

// Runs start-up and names the first screen. The error trap in `shell` is installed already.
ScreenId StartUp(Shell& shell, ResidentBlockProvider& blocks);

}  // namespace core
