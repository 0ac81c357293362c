/*
 * Turns the command word that Processor::RunWords could not handle itself into a file on the
 * emulated drives. The word is split into drive, directory and last component, and that component
 * becomes a short list of file names to try. The list is then tried in one directory after another
 * until a drive resolves a name to a host file. Nothing is kept between calls, so a changed PATH
 * or current directory counts from the next command on.
 */
#include "command/program_search.hpp"

#include <array>
#include <cctype>

#include "command/command_line.hpp"
#include "command/command_words.hpp"
#include "hardware/dos_name.hpp"

namespace command {
namespace {

// The order is the precedence within one directory. Extensions are compared exactly, so they must
// stay in the upper case of canonical names.
constexpr std::array<std::string_view, 3> kRunnableExtensions = {".COM", ".EXE", ".BAT"};

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The directory as an absolute path with its final '\' ("\" for the root), or nothing when
// the drive cannot say what its current directory is.
std::optional<std::string> AbsoluteDirectory(const pc::Drives& drives, int drive,
                                             std::string_view directory) {
  if (!directory.empty() && IsSeparator(directory.front())) {
    std::string absolute(directory);
    if (!IsSeparator(absolute.back())) absolute += '\\';
    return absolute;
  }
  auto current = drives.CurrentDirectory(drive);
  if (!current) return std::nullopt;
  std::string absolute = "\\" + *current;
  // In the root the current directory is empty, and a second '\' would give "\\"; with UTIL
  // current and "SUB\" given the result is "\UTIL\SUB\".
  if (!current->empty()) absolute += '\\';
  absolute += directory;
  if (!IsSeparator(absolute.back())) absolute += '\\';
  return absolute;
}

// The file names to try for the last component of a command, in order.
std::vector<std::string> Candidates(std::string_view fileName) {
  std::optional<std::string> canonical = pc::CanonicalDosName(fileName);
  if (!canonical) return {};
  std::size_t dot = canonical->find('.');
  if (dot == std::string::npos) {
    std::vector<std::string> names;
    for (std::string_view extension : kRunnableExtensions)
      names.push_back(*canonical + std::string(extension));
    return names;
  }
  for (std::string_view extension : kRunnableExtensions) {
    if (canonical->substr(dot) == extension) return {*canonical};
  }
  // With any other extension, as in NOTES.TXT, the empty list ends the search before a drive is
  // asked.
  return {};
}

std::optional<CommandFile> FindIn(const pc::Drives& drives, int drive, std::string_view directory,
                                  const std::vector<std::string>& names) {
  if (!drives.Exists(drive)) return std::nullopt;
  std::optional<std::string> absolute = AbsoluteDirectory(drives, drive, directory);
  if (!absolute) return std::nullopt;
  // Every name is tried here before the caller moves on, so HELLO.BAT in the current directory
  // wins over HELLO.COM along the PATH.
  for (const std::string& name : names) {
    std::string path = *absolute + name;
    auto host = drives.ResolveFile(drive, path);
    if (host) return CommandFile{name.ends_with(".BAT"), drive, path, *host};
  }
  return std::nullopt;
}

}  // namespace

std::string CommandFile::DosName() const {
  return std::string(1, static_cast<char>('A' + drive - 1)) + ":" + path;
}

std::optional<CommandFile> FindCommandFile(const pc::Drives& drives,
                                           const DosEnvironment& environment,
                                           std::string_view name) {
  DrivePath given = SplitDrive(name, drives.CurrentDrive());
  std::size_t lastSeparator = given.path.find_last_of("\\/");
  std::string directory =
      lastSeparator == std::string::npos ? "" : given.path.substr(0, lastSeparator + 1);
  // The directory keeps its final separator, so its size is where the file name starts:
  // "SUB\HELLO" gives 4 and "HELLO".
  std::vector<std::string> names = Candidates(given.path.substr(directory.size()));
  if (names.empty()) return std::nullopt;
  if (auto found = FindIn(drives, given.drive, directory, names)) return found;
  // A name given with its drive or directory means that file and no other.
  bool placed = given.path.size() != name.size() || !directory.empty();
  if (placed) return std::nullopt;
  for (const std::string& entry :
       SplitWords(environment.Get("PATH").value_or(""), [](char c) { return c == ';'; })) {
    // An entry without a drive is taken on the current one; an entry that cannot be searched is
    // passed over.
    DrivePath place = SplitDrive(entry, drives.CurrentDrive());
    if (auto found = FindIn(drives, place.drive, place.path, names)) return found;
  }
  return std::nullopt;
}

}  // namespace command
