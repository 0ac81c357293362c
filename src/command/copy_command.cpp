#include "command/copy_command.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <set>

#include "base/unique_fd.hpp"
#include "base/write_all.hpp"
#include "command/command_words.hpp"
#include "command/device_copy.hpp"
#include "command/drive_messages.hpp"
#include "command/file_search.hpp"
#include "hardware/drive_file_modes.hpp"

namespace command {
namespace {

namespace fs = std::filesystem;

struct HostFailure {
  int errnoValue;
  Access access;  // on the source or the destination
};

std::optional<HostFailure> CopyBytes(const fs::path& from, const fs::path& to, bool append) {
  pc::UniqueFd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (!source.valid()) return HostFailure{errno, Access::kReading};
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  pc::UniqueFd destination(pc::OpenDriveFile(to, flags));
  if (!destination.valid()) return HostFailure{errno, Access::kWriting};
  char buffer[65536];
  for (;;) {
    ssize_t count = ::read(source.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return HostFailure{errno, Access::kReading};
    if (count == 0) break;
    if (!pc::WriteAll(destination.get(), {buffer, static_cast<std::size_t>(count)})) {
      return HostFailure{errno, Access::kWriting};
    }
  }
  if (destination.Close() != 0) return HostFailure{errno, Access::kWriting};
  return std::nullopt;
}

// Where the files go: a directory (each file keeps its name), a pattern of names, or one
// file that every source is joined into.
struct Destination {
  enum class Kind { kDirectory, kPattern, kFile } kind = Kind::kDirectory;
  int drive = 0;
  std::string directory;  // kDirectory: the directory; otherwise the one the names go in
  pc::FcbName pattern;    // kPattern
  std::string file;       // kFile: the file's path
};

Destination ParseDestination(const pc::Drives& drives, std::string_view word) {
  DrivePath split = SplitDrive(word, drives.CurrentDrive());
  bool hasWildcards = split.path.find_first_of("*?") != std::string::npos;
  if (!hasWildcards) {
    FileSearch asDirectory = ParseFileSearch(drives, word);
    if (asDirectory.MatchesEverything()) {
      return {Destination::Kind::kDirectory, split.drive, asDirectory.directory, {}, {}};
    }
    return {Destination::Kind::kFile, split.drive, {}, {}, split.path};
  }
  FileSearch named = ParseFileSearch(drives, word);
  return {Destination::Kind::kPattern, split.drive, named.directory, named.pattern, {}};
}

std::string DestinationPath(const Destination& destination, const std::string& name) {
  switch (destination.kind) {
    case Destination::Kind::kDirectory:
      return JoinPath(destination.directory, name);
    case Destination::Kind::kPattern:
      return JoinPath(destination.directory, ApplyNamePattern(destination.pattern, name));
    case Destination::Kind::kFile:
      break;
  }
  return destination.file;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

class Copier {
 public:
  // `joining`: every file goes into the one destination file, one after another.
  Copier(ProcessorState& state, Destination destination, bool joining, bool showNames)
      : state_(state),
        destination_(std::move(destination)),
        joining_(joining),
        showNames_(showNames) {}

  // Copies one found file; false when the copy must stop.
  bool Copy(const FileSearch& search, const pc::DirectoryEntry& entry) {
    auto target =
        state_.drives.ResolveNewFile(destination_.drive, DestinationPath(destination_, entry.name));
    if (!target) return Fail(target.error(), destination_.drive, Access::kWriting);
    bool appending = written_.contains(*target);
    if (SameFile(entry.hostPath, *target)) return CopyOntoItself(search, entry, *target);
    Show(search, entry);
    bool existed = fs::exists(*target);
    if (auto failure = CopyBytes(entry.hostPath, *target, appending)) {
      if (!appending && !existed) {
        std::error_code ignored;
        fs::remove(*target, ignored);  // no half-written file is left behind
      }
      int drive = failure->access == Access::kReading ? search.drive : destination_.drive;
      return Fail(state_.drives.FileError(drive, failure->errnoValue), drive, failure->access);
    }
    if (!joining_) {
      std::error_code ignored;  // a copy keeps its source's date and time
      fs::last_write_time(*target, fs::last_write_time(entry.hostPath, ignored), ignored);
    }
    written_.insert(*target);
    return true;
  }

  int FilesCopied() const { return static_cast<int>(written_.size()); }

 private:
  // Joining into the first source ("COPY A+B A") keeps it and adds the rest; any other copy
  // of a file onto itself would lose it, so it is refused.
  bool CopyOntoItself(const FileSearch& search, const pc::DirectoryEntry& entry,
                      const fs::path& target) {
    if (joining_ && written_.empty()) {
      Show(search, entry);
      written_.insert(target);
      return true;
    }
    WriteLine(*state_.console, "File cannot be copied onto itself");
    return false;
  }

  bool Fail(const pc::DriveError& error, int drive, Access access) {
    ReportDriveError(*state_.console, error, drive, access);
    if (access == Access::kWriting) state_.errorLevel = 1;  // the copy did not arrive
    return false;
  }

  void Show(const FileSearch& search, const pc::DirectoryEntry& entry) {
    if (showNames_) WriteLine(*state_.console, UpperCase(search.prefix) + entry.name);
  }

  ProcessorState& state_;
  Destination destination_;
  bool joining_;
  bool showNames_;
  std::set<fs::path> written_;
};

struct CopyArguments {
  std::vector<std::string> sources;
  std::optional<std::string> destination;
};

std::optional<CopyArguments> ParseArguments(const std::vector<std::string>& words) {
  CopyArguments arguments;
  std::size_t at = 0;
  while (at < words.size() && words[at] != "+") {
    arguments.sources.push_back(words[at++]);
    if (at < words.size() && words[at] == "+") {
      ++at;
      continue;
    }
    break;
  }
  if (at < words.size()) arguments.destination = words[at++];
  if (arguments.sources.empty() || at != words.size() || arguments.destination == "+") {
    return std::nullopt;
  }
  return arguments;
}

struct Found {
  const FileSearch* search;
  pc::DirectoryEntry entry;
};

// Every file the sources name, in order; nothing (after DOS's message) when a drive fails.
std::optional<std::vector<Found>> FindSources(ProcessorState& state,
                                              const std::vector<FileSearch>& searches) {
  std::vector<Found> found;
  for (const auto& search : searches) {
    auto matches = FindMatches(state.drives, search);
    if (!matches && (matches.error().IsDevice() || matches.error().code == pc::kInvalidDrive)) {
      ReportDriveError(*state.console, matches.error(), search.drive, Access::kReading);
      return std::nullopt;
    }
    if (!matches) continue;
    for (auto& entry : *matches) found.push_back({&search, std::move(entry)});
  }
  return found;
}

// Joining into a file that is also one of the later sources would overwrite it before it is
// read; it may only be the first, which is then added to.
bool OverwritesALaterSource(const pc::Drives& drives, const Destination& destination,
                            const std::vector<Found>& found) {
  auto target = drives.ResolveNewFile(destination.drive, destination.file);
  if (!target) return false;
  for (std::size_t i = 1; i < found.size(); ++i) {
    if (SameFile(found[i].entry.hostPath, *target)) return true;
  }
  return false;
}

}  // namespace

void RunCopy(ProcessorState& state, std::string_view tail) {
  Console& console = *state.console;
  CommandWords words = SplitTail(tail);
  if (!CheckSwitches(console, words, "ABV")) return;
  auto arguments = ParseArguments(words.words);
  if (!arguments) {
    WriteLine(console, "Invalid number of parameters");
    return;
  }
  bool withDevice = arguments->destination && state.drives.DeviceAt(*arguments->destination);
  for (const auto& source : arguments->sources) {
    withDevice = withDevice || state.drives.DeviceAt(source);
  }
  if (withDevice) {
    CopyWithDevices(state, arguments->sources, arguments->destination);
    return;
  }
  bool plus = arguments->sources.size() > 1;
  std::vector<FileSearch> searches;
  bool wildcards = false;
  for (const auto& source : arguments->sources) {
    searches.push_back(ParseFileSearch(state.drives, source));
    wildcards = wildcards || searches.back().HasWildcards();
  }
  // Without a destination, files come to the current directory; joined sources go into the
  // first of them.
  Destination destination = ParseDestination(
      state.drives, arguments->destination.value_or(plus ? arguments->sources.front() : ""));
  if (plus && destination.kind != Destination::Kind::kFile) {
    // Joined sources given a directory go into it under the first source's name.
    destination.file = DestinationPath(destination, pc::FoundName(searches.front().pattern, false));
    destination.kind = Destination::Kind::kFile;
  }
  bool joining = destination.kind == Destination::Kind::kFile && (plus || wildcards);
  auto found = FindSources(state, searches);
  if (found && found->empty()) WriteLine(console, "File not found");
  if (found && joining && OverwritesALaterSource(state.drives, destination, *found)) {
    WriteLine(console, "Content of destination lost before copy");
    found.reset();
  }
  Copier copier(state, destination, joining, plus || wildcards);
  for (const auto& [search, entry] : found.value_or(std::vector<Found>{})) {
    if (!copier.Copy(*search, entry)) break;
  }
  ReportCopiedCount(console, copier.FilesCopied());
}

}  // namespace command
