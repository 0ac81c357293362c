/*
 * Renames each file that matches the first word to a name built from the second. The words are
 * checked before the drive is searched, and the drive is checked for writing only when there is
 * something to rename. One file's failure does not stop the others; a single message at the end
 * covers them all.
 */
#include "command/rename_command.hpp"

#include <filesystem>

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"
#include "command/file_search.hpp"
#include "hardware/dos_name.hpp"

namespace command {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNotRenamed = "Duplicate file name or File not found";

// Renames one file; false when the new name is taken, not a DOS name, or is its own.
bool RenameOne(ProcessorState& state, const FileSearch& search, const pc::DirectoryEntry& entry,
               const pc::FcbName& newPattern) {
  auto newName = pc::CanonicalDosName(ApplyNamePattern(newPattern, entry.name));
  // A file whose new name equals its old one counts as not renamed.
  if (!newName || *newName == entry.name || !IsInSearchedDirectory(state.drives, search, entry)) {
    return false;
  }
  auto target = state.drives.ResolveNewFile(search.drive, JoinPath(search.directory, *newName));
  std::error_code error;
  // The check must come before the rename, which would replace an existing file without a word.
  // The status of a link itself is asked for, so even a link that leads nowhere keeps its name
  // taken.
  if (!target || fs::exists(fs::symlink_status(*target, error))) return false;
  fs::rename(entry.hostPath, *target, error);
  return !error;
}

}  // namespace

void RunRename(ProcessorState& state, std::string_view tail) {
  Console& console = *state.console;
  CommandWords words = SplitTail(tail);
  if (!CheckSwitches(console, words, "")) return;
  if (words.words.size() != 2) {
    WriteLine(console, "Invalid number of parameters");
    return;
  }
  const std::string& newName = words.words[1];
  if (newName.find_first_of(":\\/") != std::string::npos) {
    WriteLine(console, "Invalid parameter");  // the new name stays in the old one's directory
    return;
  }
  FileSearch search = ParseFileSearch(state.drives, words.words[0]);
  auto matches = FindMatches(state.drives, search);
  // A missing directory is no drive error here: it falls through to the same message as a search
  // without matches.
  if (!matches && matches.error() != pc::DriveError::Dos(pc::kPathNotFound)) {
    return ReportDriveError(console, matches.error(), search.drive, Access::kReading);
  }
  if (matches && !matches->empty()) {
    if (auto protection = state.drives.CheckWritable(search.drive)) {
      return ReportDriveError(console, *protection, search.drive, Access::kWriting);
    }
  }
  bool allRenamed = matches && !matches->empty();
  if (matches) {
    pc::FcbName newPattern = pc::ParseFcbName(newName);
    for (const auto& entry : *matches) {
      // With A.TXT, B.TXT and B.BAK present, "REN *.TXT *.BAK" renames A.TXT, leaves B.TXT and
      // still shows the message.
      if (!RenameOne(state, search, entry, newPattern)) allRenamed = false;
    }
  }
  if (!allRenamed) WriteLine(console, kNotRenamed);
}

}  // namespace command
