/*
 * Shows or changes a drive's current directory, and makes and removes directories, on the emulated
 * drives. Each command splits its argument into drive and path and hands both to state.drives; MD
 * and RD then act on the host path it gives back. Failures of these steps are printed on the
 * console and not returned, so a caller cannot tell them from success.
 */
#include "command/directory_commands.hpp"

#include <cerrno>
#include <filesystem>
#include <optional>

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"
#include "hardware/drive_file_modes.hpp"

namespace command {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCannotRemove = "Invalid path, not directory, or directory not empty";
constexpr std::string_view kCannotCreate = "Unable to create directory";

// The directory a command names, split at its drive.
std::optional<DrivePath> DirectoryArgument(ProcessorState& state, std::string_view tail,
                                           bool required) {
  auto word = SingleWord(*state.console, tail, required);
  if (!word) return std::nullopt;
  return SplitDrive(*word, state.drives.CurrentDrive());
}

// Device errors and a drive that is not there keep DOS's general wording; whatever else
// fails gets the command's own message.
void Report(ProcessorState& state, const pc::DriveError& error, int drive, Access access,
            std::string_view otherwise) {
  if (error.IsDevice() || error == pc::DriveError::Dos(pc::kInvalidDrive)) {
    ReportDriveError(*state.console, error, drive, access);
  } else {
    WriteLine(*state.console, otherwise);
  }
}

// Compares the paths lexically, without asking the file system, so both sides should come from
// ResolveDirectory. A lookup that failed matches nothing.
bool SameDirectory(const fs::path& a, const pc::DriveResult<fs::path>& b) {
  return b.ok() && a == *b;
}

}  // namespace

void RunChangeDirectory(ProcessorState& state, std::string_view tail) {
  auto target = DirectoryArgument(state, tail, false);
  if (!target) return;
  if (target->path.empty()) {
    // The lookup is made for its error alone: value() below is taken without a check, so a drive
    // that cannot be read has to be caught first.
    auto here = state.drives.ResolveDirectory(target->drive, "");
    if (!here) {
      return ReportDriveError(*state.console, here.error(), target->drive, Access::kReading);
    }
    WriteLine(*state.console, std::string(1, DriveLetter(target->drive)) + ":\\" +
                                  state.drives.CurrentDirectory(target->drive).value());
    return;
  }
  if (auto failure = state.drives.ChangeDirectory(target->drive, target->path)) {
    Report(state, *failure, target->drive, Access::kReading, "Invalid directory");
  }
}

void RunMakeDirectory(ProcessorState& state, std::string_view tail) {
  auto target = DirectoryArgument(state, tail, true);
  if (!target) return;
  auto created = state.drives.ResolveNewFile(target->drive, target->path);
  if (!created) {
    return Report(state, created.error(), target->drive, Access::kWriting, kCannotCreate);
  }
  if (pc::MakeDriveFolder(*created) != 0) {
    // errno has to be read before another library call can overwrite it.
    Report(state, state.drives.FileError(target->drive, errno), target->drive, Access::kWriting,
           kCannotCreate);
  }
}

void RunRemoveDirectory(ProcessorState& state, std::string_view tail) {
  auto target = DirectoryArgument(state, tail, true);
  if (!target) return;
  auto directory = state.drives.ResolveDirectory(target->drive, target->path);
  if (!directory) {
    return Report(state, directory.error(), target->drive, Access::kReading, kCannotRemove);
  }
  // Neither the root nor the drive's current directory can go.
  if (SameDirectory(*directory, state.drives.ResolveDirectory(target->drive, "\\")) ||
      SameDirectory(*directory, state.drives.ResolveDirectory(target->drive, ""))) {
    WriteLine(*state.console, kCannotRemove);
    return;
  }
  // fs::remove works on the host directly, so the drive's write protection is asked for here. The
  // refusals above come first: RD of the root on a protected drive prints kCannotRemove.
  if (auto protection = state.drives.CheckWritable(target->drive)) {
    return ReportDriveError(*state.console, *protection, target->drive, Access::kWriting);
  }
  // rmdir refuses a directory with anything in it, names DOS cannot see included.
  std::error_code error;
  if (!fs::remove(*directory, error)) {
    // remove gives false with no error set when the directory went away after it was resolved.
    // ENOENT then fills in for the code, since 0 would mean that nothing failed.
    auto failure = state.drives.FileError(target->drive, error ? error.value() : ENOENT);
    Report(state, failure, target->drive, Access::kWriting, kCannotRemove);
  }
}

}  // namespace command
