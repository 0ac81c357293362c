#pragma once
// Rewriting a file that another program may be reading while it is rewritten: the command
// processor reads the job batch file line by line, opening it again for each line, while the
// shell writes the next one.

#include <string_view>

#include "dos/dos_file.hpp"
#include "hardware/machine_fwd.hpp"

namespace dos {

// Writes `contents` as the whole of the file `name` ("C:\QUEUE\JOBQ.BAT"): first into a file
// beside it with the extension .$$$, then put in its place in one step (as `replacement` says),
// so a reader finds the old file or the new one, never a part of either. The file is created
// when missing. A failure is a RunError as DosFile's; it leaves the file as it was (and
// perhaps a part of the new text beside it, which the next replacement overwrites).
void ReplaceFile(pc::Drives& drives, std::string_view name, std::string_view contents,
                 Replacement replacement = Replacement::kRenameOver);

// Writes `contents` as the whole of the file `name` in place: over its old text, then cut to
// its length, leaving its directory as it was (so no listing of it goes stale) and nothing for
// the disk to wait for. Only for a file that no other program reads or writes meanwhile: one
// stopped partway leaves a part of either text. The file is created when missing; failures as
// ReplaceFile's.
void RewriteFile(pc::Drives& drives, std::string_view name, std::string_view contents);

}  // namespace dos
