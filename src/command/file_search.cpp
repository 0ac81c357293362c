/*
 * Splits a typed file argument into a drive, a directory and a DOS name pattern, then lists that
 * directory and keeps the entries the pattern accepts. ParseFileSearch does the reading; its
 * result goes to FindMatches and IsInSearchedDirectory, which ask the drives again on each call
 * and so see the directory as it is then. Names are compared in their FCB form, eight characters
 * and three, not as host names.
 */
#include "command/file_search.hpp"

#include <algorithm>

#include "command/command_words.hpp"

namespace command {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

bool HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

// A path that names a directory as it stands: empty, ending in a separator, "." or "..".
bool NamesDirectoryByForm(std::string_view path) {
  if (path.empty() || IsSeparator(path.back())) return true;
  std::size_t last = path.find_last_of("\\/");
  std::string_view name = last == std::string_view::npos ? path : path.substr(last + 1);
  return name == "." || name == "..";
}

FileSearch WholeDirectory(int drive, std::string_view path, std::string_view word) {
  std::string prefix(word);
  // The prefix must join directly with a found name: "\QUEUE" becomes "\QUEUE\", while "B:" has an
  // empty path and stays as it is.
  if (!path.empty() && !IsSeparator(path.back())) prefix += '\\';
  return {drive, std::string(path), pc::ParseFcbName("*.*"), prefix};
}

}  // namespace

bool FileSearch::HasWildcards() const {
  return (pattern.name + pattern.extension).find('?') != std::string::npos;
}

bool FileSearch::MatchesEverything() const {
  return pattern.name == "????????" && pattern.extension == "???";
}

FileSearch ParseFileSearch(const pc::Drives& drives, std::string_view word,
                           bool nameAloneMeansAnyExtension) {
  DrivePath split = SplitDrive(word, drives.CurrentDrive());
  const std::string& path = split.path;
  // The directory test comes before the split, so a word that resolves to a directory means its
  // contents.
  if (NamesDirectoryByForm(path) ||
      (!HasWildcard(path) && drives.ResolveDirectory(split.drive, path).ok())) {
    return WholeDirectory(split.drive, path, word);
  }
  std::size_t last = path.find_last_of("\\/");
  // With the only separator at place 0, as in "\X.TXT", one character is kept, because an empty
  // string would mean the current directory instead of the root.
  std::string directory = last == std::string::npos ? "" : path.substr(0, last == 0 ? 1 : last);
  std::string name = last == std::string::npos ? path : path.substr(last + 1);
  // The name is the tail of the word, so cutting its length off leaves drive and path as typed:
  // "A:\DATA\*.TXT" has 13 characters, and without the last 5 it is "A:\DATA\".
  FileSearch search{split.drive, directory, pc::ParseFcbName(name),
                    std::string(word.substr(0, word.size() - name.size()))};
  if (nameAloneMeansAnyExtension && name.find('.') == std::string::npos) {
    search.pattern.extension = "???";
  }
  return search;
}

pc::DriveResult<std::vector<pc::DirectoryEntry>> FindMatches(const pc::Drives& drives,
                                                             const FileSearch& search,
                                                             bool withDirectories) {
  auto listing = drives.ListDirectory(search.drive, search.directory);
  if (!listing) return listing.error();
  std::vector<pc::DirectoryEntry> matches;
  for (auto& entry : *listing) {
    bool isDirectory = (entry.attribute & pc::kDirectoryAttribute) != 0;
    if (isDirectory && !withDirectories) continue;
    if (search.pattern.Matches(pc::EntryFcbName(entry.name))) matches.push_back(std::move(entry));
  }
  return matches;
}

std::string ApplyNamePattern(const pc::FcbName& pattern, std::string_view name) {
  pc::FcbName source = pc::EntryFcbName(name);
  pc::FcbName made = pattern;
  // Characters are taken by place, so a pattern field and its source field must be equally long.
  auto fill = [](std::string& field, const std::string& from) {
    for (std::size_t i = 0; i < field.size(); ++i) {
      if (field[i] == '?') field[i] = from[i];
    }
  };
  fill(made.name, source.name);
  fill(made.extension, source.extension);
  return pc::FoundName(made, false);
}

bool IsInSearchedDirectory(const pc::Drives& drives, const FileSearch& search,
                           const pc::DirectoryEntry& entry) {
  auto directory = drives.ResolveDirectory(search.drive, search.directory);
  return directory.ok() && entry.hostPath.parent_path() == *directory;
}

}  // namespace command
