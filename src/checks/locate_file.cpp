#include "checks/locate_file.hpp"

#include <cstdint>
#include <string>

#include "checks/validate_spec.hpp"
#include "dos/run_error.hpp"
#include "hardware/drive_error.hpp"
#include "hardware/drive_flags.hpp"
#include "hardware/entry_attributes.hpp"
#include "state/error_trap.hpp"
#include "ui/system_messages.hpp"

namespace checks {

using state::SpecParts;

namespace {

// Volume check, change of directory and search run as one step, so that a retry after a
// failed DOS service starts again at the volume check.
constexpr int kLocateStatement = 40010;
constexpr int kDirectoryNotFoundMessage = 58;
constexpr int kFileNotFoundMessage = 59;
constexpr int kInsertMediumMessage = 80;

bool NeedsVolumeCheck(const state::Shell& shell) {
  const std::string& label = shell.workingEntry.volumeId;
  return !label.empty() && label != "*" &&
         (shell.specParts.driveFlags & pc::kDriveVolumeChecked) != 0;
}

int Find(state::Shell& shell, const std::string& name, std::uint8_t attribute) {
  dos::DirectorySearch search;
  search.name = name;
  search.attribute = attribute;
  return shell.dos.FindDirectoryEntry(dos::DosServices::kFindFirst, search);
}

// Asks for the medium until the one with the entry's label is in the drive. Key code 2 at the
// prompt leaves for the sign-off screen by the field editor's exception.
void CheckVolume(state::Shell& shell) {
  if (!NeedsVolumeCheck(shell)) return;
  const std::string label = shell.specParts.driveText + shell.workingEntry.volumeId;
  for (;;) {
    int result = Find(shell, label, pc::kVolumeLabelAttribute);
    if (result == 0) return;
    if (result != dos::DosServices::kNoMatch) throw dos::RunError::FindFailed(result);
    ui::ShowSysMessage(shell, kInsertMediumMessage);
  }
}

// 0 when the file's directory is now current on its drive, else 58.
int ChangeDirectory(state::Shell& shell) {
  const SpecParts& parts = shell.specParts;
  std::string path = parts.driveText + StripTrailingBackslash(parts.directory);
  int result =
      shell.dos.DirectoryFunction(dos::DosServices::kChangeDirectory, path, parts.driveNumber);
  if (result == pc::kPathNotFound) return kDirectoryNotFoundMessage;
  if (result != 0) {
    throw dos::RunError::DirectoryFunctionFailed(result, dos::DosServices::kChangeDirectory);
  }
  return 0;
}

// Searches the directory just made current; wildcards in the name match any file.
int SearchFile(state::Shell& shell) {
  const SpecParts& parts = shell.specParts;
  int result = Find(shell, parts.driveText + parts.name + parts.extension, 0);
  if (result == dos::DosServices::kNoMatch) return kFileNotFoundMessage;
  if (result != 0) throw dos::RunError::FindFailed(result);
  return 0;
}

int LocateOnce(state::Shell& shell) {
  CheckVolume(shell);
  int result = ChangeDirectory(shell);
  return result != 0 ? result : SearchFile(shell);
}

}  // namespace

int LocateFile(state::Shell& shell, std::string_view text) {
  SpecParts parts = ValidateSpec(shell, text);
  if (parts.resultCode != 0) return parts.resultCode;
  return LocateFile(shell);
}

int LocateFile(state::Shell& shell) {
  // The step after a failed service is the location itself: whether the trap retries or goes
  // on, the location starts again, and it ends only with a result (or an abort).
  for (;;) {
    bool located = false;
    int result = 0;
    shell.trap.Step(kLocateStatement, [&] {
      result = LocateOnce(shell);
      located = true;
    });
    if (located) return result;
  }
}

}  // namespace checks
