/*
 * Deletes the files one word names. The matches are collected first, then come the question for a
 * whole directory, the check that the drive can be written, and the removals. An early return
 * before the loop therefore leaves the files untouched.
 */
#include "command/delete_command.hpp"

#include <filesystem>

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"
#include "command/file_search.hpp"

namespace command {
namespace {

// Asks until the answer begins with Y or N; no answer at all is N.
bool Confirmed(Console& console) {
  for (;;) {
    console.Write("Are you sure (Y/N)?");
    auto answer = console.ReadLine();
    console.Write("\r\n");
    if (!answer) return false;
    std::string_view given = SkipDelimiters(*answer);
    if (!given.empty() && (given.front() == 'Y' || given.front() == 'y')) return true;
    if (!given.empty() && (given.front() == 'N' || given.front() == 'n')) return false;
  }
}

}  // namespace

void RunDelete(ProcessorState& state, std::string_view tail) {
  Console& console = *state.console;
  auto word = SingleWord(console, tail, true);
  if (!word) return;
  FileSearch search = ParseFileSearch(state.drives, *word);
  auto matches = FindMatches(state.drives, search);
  if (!matches) {
    // A directory that does not exist is reported like a name without matches; other errors go out
    // as drive errors.
    bool missing = matches.error() == pc::DriveError::Dos(pc::kPathNotFound);
    if (!missing) return ReportDriveError(console, matches.error(), search.drive, Access::kReading);
    WriteLine(console, "File not found");
    return;
  }
  // The question comes before the test for no matches, so it is asked for an empty directory too.
  if (search.MatchesEverything() && !Confirmed(console)) return;
  if (matches->empty()) {
    WriteLine(console, "File not found");
    return;
  }
  if (auto protection = state.drives.CheckWritable(search.drive)) {
    return ReportDriveError(console, *protection, search.drive, Access::kWriting);
  }
  for (const auto& entry : *matches) {
    bool readOnly = (entry.attribute & pc::kReadOnlyAttribute) != 0;
    std::error_code error;
    // A refused file does not stop the loop: the files after it are still tried. A failed removal
    // below does end the command.
    if (readOnly || !IsInSearchedDirectory(state.drives, search, entry)) {
      WriteLine(console, "Access denied");
    } else if (!std::filesystem::remove(entry.hostPath, error)) {
      auto failure = state.drives.FileError(search.drive, error.value());
      return ReportDriveError(console, failure, search.drive, Access::kWriting);
    }
  }
}

}  // namespace command
