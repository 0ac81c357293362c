#pragma once
// What the previous program left in video memory: the last text of the DOS screen, and whether
// the main menu of the previous run still stands on page 1.

#include <cstdint>

#include "dos/bios_video.hpp"

namespace core {

// The row of the last text of a page before its first run of four blank rows (a row counts as
// blank when its columns 1..40 are blank), or of the last text of the page; row 1 counts as
// text.
int ScreenScan(const dos::BiosVideo& video, int page);
// Whether the units digits of menu entries 1..9 stand on page 1 in the entry-number attribute.
bool IntactMenuTest(const dos::BiosVideo& video, std::uint8_t entryNumberAttribute);

}  // namespace core
