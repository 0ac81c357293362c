#pragma once
// The loader runs a batch-file or BASIC job itself and exits 0 for the batch, so the command
// processor that runs the batch cannot see how the job ended. The loader leaves a note of it
// in the job log's folder (jobs/loader-end), which the processor takes after the loader ends.
// A job that could not be started leaves no note.

#include <optional>

#include "pc/host_program.hpp"
#include "pc/machine_home.hpp"

namespace pc {

// Replaces any earlier note. Throws std::system_error.
void NoteLoaderJobEnd(const MachineHome& home, const ProgramEnd& end);

// The note, removed from the home; nothing when there is none or it is unreadable (an
// unreadable note is removed too, so that it never stands for a later job).
std::optional<ProgramEnd> TakeLoaderJobEnd(const MachineHome& home);

}  // namespace pc
