/*
 * Translates a drive error into the error trap's number and wraps it in a RunError, with a fuller
 * text when the medium's host directory is missing.
 */
#include "dos/drive_failure.hpp"

namespace dos {

int RunErrorNumber(const pc::DriveError& error) {
  constexpr int kFileNotFound = 53, kTooManyFiles = 67, kDeviceUnavailable = 68, kDiskFull = 61;
  constexpr int kWriteProtected = 70, kNotReady = 71, kMediaError = 72;
  // Disk full is tested first, so it gives 61 whichever kind of error carries it.
  if (error.IsDiskFull()) return kDiskFull;
  if (error.IsDevice()) {
    switch (error.code) {
      case pc::kWriteProtected:
        return kWriteProtected;
      case pc::kDriveNotReady:
        return kNotReady;
      default:
        return kMediaError;
    }
  }
  switch (error.code) {
    case pc::kFileNotFound:
    case pc::kPathNotFound:
      return kFileNotFound;
    case pc::kTooManyOpenFiles:
      return kTooManyFiles;
    case pc::kInvalidDrive:
      return kDeviceUnavailable;
    default:
      return kIllegalFunctionCall;  // fits none of the others
  }
}

RunError FailureOf(const pc::DriveError& error, const pc::Drives& drives, int drive) {
  int number = RunErrorNumber(error);
  // Only a not-ready device error asks for the missing directory; the text then changes, but the
  // number stays 71.
  std::optional<std::string> missing = error == pc::DriveError::Device(pc::kDriveNotReady)
                                           ? drives.MissingDirectory(drive)
                                           : std::nullopt;
  if (!missing) return RunError(number);
  return RunError(number, "drive not ready: " + *missing);
}

}  // namespace dos
