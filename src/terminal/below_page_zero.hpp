#pragma once
// Where the host shell goes on once a session has ended: the terminal's normal screen shows
// the DOS screen (page 0) as the session left it, and the shell's prompt comes on a clean
// line below its last text, not over it wherever the cursor was left.

#include <string>

#include "hardware/video_memory.hpp"

namespace pc {

// The bytes that take the terminal's cursor, standing where page 0's cursor is or below it, to
// the start of a line below the last row of page 0 that holds text, in plain colours. The moves
// are relative and downwards only (scrolling at the screen's last row): what was written on the
// terminal after page 0's text (the session's last reports) stays above the cursor.
std::string CursorBelowPageZero(const VideoMemory& video);

}  // namespace pc
