#pragma once
// DOS's words for a failed operation on a drive: "File not found", "Access denied",
// "Write protect error writing drive A", ...

#include <string>

#include "command/console.hpp"
#include "hardware/drive_error.hpp"

namespace command {

enum class Access { kReading, kWriting };

// `drive` is the drive the operation was on (1 = A), named in device errors.
std::string DriveErrorMessage(const pc::DriveError& error, int drive, Access access);
// Writes the message as a line of its own.
void ReportDriveError(Console& console, const pc::DriveError& error, int drive, Access access);
void WriteLine(Console& console, std::string_view text);

}  // namespace command
