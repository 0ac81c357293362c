/*
 * Turns drive errors into the text DOS shows and writes it to the console. The error's kind
 * decides the form: DOS errors and a full disk give a fixed phrase, while device errors also name
 * the operation and the drive. Codes without a phrase of their own become "General failure".
 */
#include "command/drive_messages.hpp"

#include "command/command_words.hpp"

namespace command {
namespace {

std::string DosErrorText(int code) {
  switch (code) {
    case pc::kFileNotFound:
      return "File not found";
    case pc::kPathNotFound:
      return "Path not found";
    case pc::kTooManyOpenFiles:
      return "Too many open files";
    case pc::kAccessDenied:
      return "Access denied";
    case pc::kInvalidDrive:
      return "Invalid drive specification";
    default:
      return "General failure";
  }
}

std::string DeviceErrorText(int number) {
  switch (number) {
    case pc::kWriteProtected:
      return "Write protect";
    case pc::kDriveNotReady:
      return "Not ready";
    default:
      return "General failure";
  }
}

}  // namespace

std::string DriveErrorMessage(const pc::DriveError& error, int drive, Access access) {
  switch (error.kind) {
    case pc::DriveError::Kind::kDos:
      return DosErrorText(error.code);
    case pc::DriveError::Kind::kDiskFull:
      return "Insufficient disk space";
    case pc::DriveError::Kind::kDevice:
      break;
  }
  // Only device errors get here: kDriveNotReady while reading drive 2 gives "Not ready error
  // reading drive B".
  return DeviceErrorText(error.code) + " error " +
         (access == Access::kReading ? "reading" : "writing") + " drive " + DriveLetter(drive);
}

void ReportDriveError(Console& console, const pc::DriveError& error, int drive, Access access) {
  WriteLine(console, DriveErrorMessage(error, drive, access));
}

void WriteLine(Console& console, std::string_view text) {
  // Text and line end go out in a single Write.
  console.Write(std::string(text) + "\r\n");
}

}  // namespace command
