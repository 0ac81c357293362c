#pragma once
// What a file's or a directory's change time tells of what came after a moment.

#include <ctime>

namespace pc {

// Whether a directory's (or a file's) change time `changed` tells that nothing has changed in it
// since a listing begun at `listedAt` (by CLOCK_REALTIME_COARSE), as long as it stays the same.
// Making, renaming or removing a name in a directory sets its change time from that clock (no
// program can set it back, unlike the modification time), so a change after the listing began
// stamps a time no earlier than `listedAt`. A time strictly earlier vouches; one at that moment or
// later does not, since a file made in the same tick just after the listing leaves it as it
// was (then a watch of the directory from before its listing vouches instead, DirectoryWatch). A
// time without a fraction of a second may come from a file system that keeps whole seconds, and
// stands for any moment of its second. This relies on the times being stamped by this host's clock
// and that clock not being set back.
bool ChangeTimeVouches(const timespec& changed, const timespec& listedAt);

}  // namespace pc
