#pragma once
// A file argument of DIR, COPY, DEL, REN, TYPE and FOR, read as DOS reads it: the directory
// it names and the pattern of names in that directory ("A:\DATA\*.TXT", "B:", "\QUEUE" when
// QUEUE is a directory, which means all of its files).

#include <string>
#include <string_view>
#include <vector>

#include "hardware/drives.hpp"
#include "hardware/fcb_name.hpp"

namespace command {

struct FileSearch {
  int drive = 0;          // 1 = A
  std::string directory;  // as given: "" is the current directory, "\" the root
  pc::FcbName pattern;
  std::string prefix;  // the word up to the name ("A:\DATA\"), for showing what was found

  bool HasWildcards() const;
  bool MatchesEverything() const;  // *.*
};

// `nameAloneMeansAnyExtension`: a name without an extension stands for NAME.* (as DIR takes it).
FileSearch ParseFileSearch(const pc::Drives& drives, std::string_view word,
                           bool nameAloneMeansAnyExtension = false);

// The files (and, when asked, directories) of the search's directory that match its pattern.
pc::DriveResult<std::vector<pc::DirectoryEntry>> FindMatches(const pc::Drives& drives,
                                                             const FileSearch& search,
                                                             bool withDirectories = false);

// A name made from a pattern as REN and COPY make new names: each '?' takes the character of
// `name` at its place ("*.BAK" on "LETTER.TXT" gives "LETTER.BAK").
std::string ApplyNamePattern(const pc::FcbName& pattern, std::string_view name);

// Whether the entry's host file lies in the searched directory itself rather than behind a
// link to elsewhere on the medium; only such entries are deleted or renamed in place.
bool IsInSearchedDirectory(const pc::Drives& drives, const FileSearch& search,
                           const pc::DirectoryEntry& entry);

}  // namespace command
