#pragma once
// The run-time failure that a failed operation on a drive is for the shell: 53 file not found,
// 61 disk full, 68 device unavailable, 70 disk write-protected, 71 disk not ready, 72 any other
// device error.

#include "dos/run_error.hpp"
#include "hardware/drive_error.hpp"
#include "hardware/drives.hpp"

namespace dos {

int RunErrorNumber(const pc::DriveError& error);
// The failure of an operation on `drive`; when the drive is not ready because the host
// directory of its medium is missing, its text names that directory and its machine.toml key.
RunError FailureOf(const pc::DriveError& error, const pc::Drives& drives, int drive);

}  // namespace dos
