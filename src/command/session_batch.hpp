#pragma once
// The session's own batch file: the JOBQ.BAT in the directory that EJSPEC or JSPEC names,
// which runs the queued jobs and starts the shell again. Inside a session, ending it would end
// the session, so an interrupted job goes back to the shell instead. Two programs of it are
// the machine's own: the shell (DARO.EXE where EDSPEC or DSPEC says) and the loader (KIPA in
// the directory of the batch), whose check comes before each job.

#include <filesystem>

#include "command/dos_environment.hpp"
#include "hardware/drives.hpp"

namespace command {

// The label in front of the shell's own job, where the batch starts the shell again.
inline constexpr const char* kShellJobLabel = "JOB00";

// Whether `batch` (a host file) is the JOBQ.BAT that EJSPEC or JSPEC of `environment` names.
bool IsSessionBatch(const pc::Drives& drives, const DosEnvironment& environment,
                    const std::filesystem::path& batch);

// Whether `program` (a host file) is the shell: DARO.EXE in the directory that EDSPEC or
// DSPEC names, or, where neither is set, any program of that name.
bool IsShellProgram(const pc::Drives& drives, const DosEnvironment& environment,
                    const std::filesystem::path& program);

// Whether `program` (a host file) is the loader of the batch file `batch`: KIPA.EXE or
// KIPA.COM beside it.
bool IsLoaderProgram(const std::filesystem::path& program, const std::filesystem::path& batch);

}  // namespace command
