#pragma once
// The session's own batch file: the JOBQ.BAT in the directory that EJSPEC or JSPEC names,
// which runs the queued jobs and starts the shell again. Inside a session, ending it would end
// the session, so an interrupted job goes back to the shell instead.

#include <filesystem>

#include "command/dos_environment.hpp"
#include "pc/drives.hpp"

namespace command {

// The label in front of the shell's own job, where the batch starts the shell again.
inline constexpr const char* kShellJobLabel = "JOB00";

// Whether `batch` (a host file) is the JOBQ.BAT that EJSPEC or JSPEC of `environment` names.
bool IsSessionBatch(const pc::Drives& drives, const DosEnvironment& environment,
                    const std::filesystem::path& batch);

}  // namespace command
