/*
 * Turns DOS paths on the emulated drives into host paths and reports entries, labels, space and
 * errors in DOS terms. The path calls split their text into components and hand them to Walk,
 * which starts at MediumRoot and follows one visible entry at a time, so a host path comes from a
 * listing, or from a checked new name beside one. The current drive, current directories and media
 * live in DosState, which Mount, ChangeDirectory and SetCurrentDrive update. Real roots and
 * listings are cached in mutable members, so const lookups change them too.
 */
#include "hardware/drives.hpp"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <ctime>
#include <set>
#include <stdexcept>

#include "hardware/dos_device.hpp"
#include "hardware/dos_name.hpp"
#include "hardware/drive_capacity.hpp"
#include "hardware/visible_entries.hpp"

namespace pc {

namespace fs = std::filesystem;

// A directory reached on a medium: the host directories from the medium's root down (each
// a real path, so ".." goes back the way the walk came, not through a link's target) and the
// DOS names of the components below the root.
struct Drives::Location {
  // Holds one element more than `names`: Walk starts it with the root and then pushes and pops
  // both together. front() and back() rely on it not being empty.
  std::vector<fs::path> hosts;
  std::vector<std::string> names;
  const fs::path& root() const { return hosts.front(); }
  const fs::path& here() const { return hosts.back(); }
};

namespace {

constexpr std::size_t kMaxDirectory = DosState::kMaxDirectory;

// Components are never empty and hold no separator; "." and ".." stay in as they are, for Walk to
// resolve.
struct DosPath {
  bool absolute = false;
  std::vector<std::string> components;
};

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Runs of separators count as one and a trailing one is dropped: "\UTIL//X.EXE\" gives absolute
// with UTIL and X.EXE. An empty path is relative with no components, which Walk takes as the
// current directory.
DosPath SplitPath(std::string_view path) {
  DosPath split;
  split.absolute = !path.empty() && IsSeparator(path.front());
  std::string component;
  for (char c : path) {
    if (!IsSeparator(c)) {
      component.push_back(c);
    } else if (!component.empty()) {
      split.components.push_back(std::move(component));
      // A moved-from string has no promised content, so it is emptied before the next component is
      // gathered.
      component.clear();
    }
  }
  if (!component.empty()) split.components.push_back(std::move(component));
  return split;
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const auto& name : names) joined += (joined.empty() ? "" : "\\") + name;
  return joined;
}

// The drive a path names ("C:\X" is 3), taken off its front; 0 (the current one) for none.
int TakeDrive(std::string_view& dosPath) {
  // The cast matters: std::isalpha is undefined for a negative char, which a byte above 0x7F can
  // be.
  bool withDrive = dosPath.size() >= 2 && dosPath[1] == ':' &&
                   std::isalpha(static_cast<unsigned char>(dosPath[0]));
  if (!withDrive) return 0;
  int drive = std::toupper(static_cast<unsigned char>(dosPath[0])) - 'A' + 1;
  // What is left may still be relative: "C:X.EXE" leaves "X.EXE", which is then looked up in the
  // current directory of drive 3.
  dosPath.remove_prefix(2);
  return drive;
}

// The entry of that DOS name in a host directory.
std::optional<HostEntry> FindEntry(ListingCache& listings, const fs::path& root,
                                   const fs::path& directory, const std::string& dosName) {
  const std::vector<HostEntry>& entries = listings.VisibleEntries(root, directory);
  // The binary search needs the listing sorted by dosName and compares exactly, so callers pass a
  // name that has been through CanonicalDosName. The hit is returned as a copy and does not depend
  // on the cached listing afterwards.
  auto found = std::lower_bound(
      entries.begin(), entries.end(), dosName,
      [](const HostEntry& entry, const std::string& name) { return entry.dosName < name; });
  if (found == entries.end() || found->dosName != dosName) return std::nullopt;
  return *found;
}

// Writable for this user, and marked writable for its owner.
bool Writable(const fs::path& path) {
  // The owner's write bit is tested apart from access() because access() grants root writing
  // whatever the mode says. A path that cannot be examined counts as not writable.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  return (info.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

// A DOS directory entry holds 1980-01-01 to 2107-12-31 with even seconds.
DateTime DosTimeOf(std::time_t time) {
  std::tm local{};
  ::localtime_r(&time, &local);
  DateTime result{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,        local.tm_wday,
                  local.tm_hour,        local.tm_min,     local.tm_sec / 2 * 2, 0};
  // Times out of range are clamped to the nearest end instead of wrapping. The fourth value is the
  // weekday counted from Sunday as 0: 1980-01-01 was a Tuesday (2), and 2107-12-31 is a Saturday
  // (6).
  if (result.year < 1980) return DateTime{1980, 1, 1, 2, 0, 0, 0, 0};
  if (result.year > 2107) return DateTime{2107, 12, 31, 6, 23, 59, 58, 0};
  return result;
}

// An entry whose stat fails, such as one deleted since the listing, is still reported: size 0, the
// default time, and read-only, as Writable fails for it too. Directories have size 0.
DirectoryEntry MakeEntry(const HostEntry& entry) {
  DirectoryEntry result{entry.dosName, 0, 0, {}, entry.realPath};
  struct stat info {};
  if (::stat(entry.realPath.c_str(), &info) == 0) {
    result.modified = DosTimeOf(info.st_mtime);
    if (!entry.isDirectory) result.size = static_cast<std::uint64_t>(info.st_size);
  }
  if (entry.isDirectory) result.attribute |= kDirectoryAttribute;
  if (!Writable(entry.realPath)) result.attribute |= kReadOnlyAttribute;
  return result;
}

// Rounds up: with units of 1024 bytes, 1 byte takes 1 unit, 1025 bytes take 2 and an empty file
// takes none. `unitBytes` must not be zero.
std::uint64_t UnitsFor(std::uint64_t bytes, std::uint64_t unitBytes) {
  return (bytes + unitBytes - 1) / unitBytes;
}

// The allocation units that the files and directories below `directory` take: each file its
// size in whole units, each directory but the root (which has an area of its own) its entries
// of 32 bytes, "." and ".." among them. A directory reached twice through links counts once.
// The walk lists every directory of the medium afresh: keeping those listings would hold
// memory for the whole tree.
std::uint64_t UnitsInUse(const fs::path& root, const fs::path& directory, std::uint64_t unitBytes,
                         std::set<fs::path>& walked) {
  constexpr std::uint64_t kEntryBytes = 32;
  std::vector<HostEntry> entries = ListVisibleEntries(root, directory).entries;
  // The 2 stands for "." and "..", so even an empty subdirectory has 64 bytes of entries and takes
  // a unit. With units of 1024 bytes, 30 entries just fill one and the 31st needs a second.
  std::uint64_t units =
      directory == root ? 0 : UnitsFor((entries.size() + 2) * kEntryBytes, unitBytes);
  for (const auto& entry : entries) {
    if (entry.isDirectory) {
      std::error_code error;
      fs::path real = fs::canonical(entry.realPath, error);
      // The real path is the key, so a link back to a directory above it ends here instead of
      // recursing without end. The caller must put the root into `walked` first.
      if (error || !walked.insert(real).second) continue;
      units += UnitsInUse(root, real, unitBytes, walked);
    } else {
      std::error_code error;
      std::uintmax_t size = fs::file_size(entry.realPath, error);
      units += error ? 0 : UnitsFor(size, unitBytes);
    }
  }
  return units;
}

}  // namespace

bool Drives::Exists(int drive) const {
  // 0 becomes the current drive before the range check, and that check guards the index into the
  // configured drives.
  drive = Normal(drive);
  return drive >= 1 && drive <= kDriveCount &&
         config_.drives[static_cast<std::size_t>(drive - 1)].has_value();
}

bool Drives::Removable(int drive) const {
  return Exists(drive) && config_.drives[static_cast<std::size_t>(Normal(drive) - 1)]->removable;
}

bool Drives::SetCurrentDrive(int drive) {
  // 0 is refused before Exists, which would take it for the current drive.
  if (drive == 0 || !Exists(drive)) return false;
  dos_.SetCurrentDrive(drive);
  return true;
}

// An unconfigured drive is a DOS error; an empty drive or a missing host directory is a device
// error, "not ready". Walk, the label calls, DiskSpaceOf and CheckWritable all begin here and pass
// these errors on.
DriveResult<fs::path> Drives::MediumRoot(int drive) const {
  if (!Exists(drive)) return DriveError::Dos(kInvalidDrive);
  auto medium = dos_.MediumIn(Normal(drive));
  if (!medium) return DriveError::Device(kDriveNotReady);
  std::error_code error;
  auto known = realRoots_.find(medium->hostDirectory);
  fs::path root =
      known != realRoots_.end() ? known->second : fs::canonical(medium->hostDirectory, error);
  // Checked on a cached root as well, so a directory that disappears after its first use still
  // makes the drive not ready.
  if (error || !fs::is_directory(root, error)) return DriveError::Device(kDriveNotReady);
  realRoots_.emplace(medium->hostDirectory, root);
  return root;
}

std::optional<std::string> Drives::MissingDirectory(int drive) const {
  if (!Exists(drive)) return std::nullopt;
  int normal = Normal(drive);
  std::optional<Medium> medium = dos_.MediumIn(normal);
  std::error_code error;
  if (!medium || fs::is_directory(medium->hostDirectory, error)) return std::nullopt;
  std::string letter(1, static_cast<char>('A' + normal - 1));
  // Both sides of the comparisons below are normalized as text, without touching the disk, since
  // the directory is missing: "/a/../b" and "/b" count as the same.
  fs::path missing = medium->hostDirectory.lexically_normal();
  // The fallback, kept only if neither the drive's configured path nor a medium of the
  // configuration names the directory.
  std::string namedBy = "put into " + letter + ": with kipa mount";
  if (config_.DriveDirectory(normal).lexically_normal() == missing) {
    namedBy = "path of [drives." + letter + "] in machine.toml";
  } else {
    for (const auto& entry : config_.media) {
      if (config_.FindMedium(entry.first)->hostDirectory.lexically_normal() == missing) {
        namedBy = entry.first + " of [media] in machine.toml";
      }
    }
  }
  return "the host directory " + missing.string() + " of drive " + letter + ": (" + namedBy +
         ") does not exist";
}

// Resolves every component through the visible listings, never by joining text to a host path;
// this is what keeps a path inside the medium. The result is always a directory.
DriveResult<Drives::Location> Drives::Walk(int drive, bool absolute,
                                           const std::vector<std::string>& path) const {
  auto root = MediumRoot(drive);
  if (!root) return root.error();
  Location location{{*root}, {}};
  std::vector<std::string> components;
  if (!absolute) {
    // The recorded current directory is walked again: it may have gone since it was set.
    components = SplitPath(dos_.CurrentDirectory(Normal(drive))).components;
  }
  // With UTIL as the current directory, the path "..\GAMES" becomes UTIL, "..", GAMES: UTIL is
  // pushed, popped again, and GAMES is then looked up in the root.
  components.insert(components.end(), path.begin(), path.end());
  for (const auto& component : components) {
    if (component == ".") continue;
    if (component == "..") {
      // Going above the root is an error and not ignored, so the root itself is never popped from
      // `hosts`.
      if (location.names.empty()) return DriveError::Dos(kPathNotFound);
      location.names.pop_back();
      location.hosts.pop_back();
      continue;
    }
    auto name = CanonicalDosName(component);
    auto entry =
        name ? FindEntry(listings_, location.root(), location.here(), *name) : std::nullopt;
    // An invalid name, a missing entry and a file in the place of a directory all end the walk
    // with the same error.
    if (!entry || !entry->isDirectory) return DriveError::Dos(kPathNotFound);
    location.names.push_back(entry->dosName);
    location.hosts.push_back(entry->realPath);
  }
  return location;
}

// Walks all but the last component and hands that one back unchecked in `last`: "\UTIL\X.EXE"
// walks UTIL and leaves "X.EXE". For "" or "\" `last` is empty, and callers must cope with that.
DriveResult<Drives::Location> Drives::WalkToParent(int drive, std::string_view path,
                                                   std::string& last) const {
  DosPath split = SplitPath(path);
  last.clear();
  if (!split.components.empty()) {
    last = std::move(split.components.back());
    split.components.pop_back();
  }
  return Walk(drive, split.absolute, split.components);
}

DriveResult<Drives::Location> Drives::WalkDirectory(int drive, std::string_view path) const {
  DosPath split = SplitPath(path);
  return Walk(drive, split.absolute, split.components);
}

// Gives the recorded directory without looking at the medium, so it answers even while the drive
// is empty.
DriveResult<std::string> Drives::CurrentDirectory(int drive) const {
  if (!Exists(drive)) return DriveError::Dos(kInvalidDrive);
  return dos_.CurrentDirectory(Normal(drive));
}

DriveStatus Drives::ChangeDirectory(int drive, std::string_view path) {
  auto location = WalkDirectory(drive, path);
  if (!location) return location.error();
  // Built from the names walked, so the recorded path is free of "." and ".." and has the spelling
  // of the listings. The state changes only once the walk and the length check have passed.
  std::string directory = JoinNames(location->names);
  if (directory.size() > kMaxDirectory) return DriveError::Dos(kPathNotFound);
  dos_.SetCurrentDirectory(Normal(drive), directory);
  return std::nullopt;
}

DriveResult<fs::path> Drives::ResolveFile(std::string_view dosPath) const {
  int drive = TakeDrive(dosPath);
  return ResolveFile(drive, dosPath);
}

// Tests each component in the directory that the ones before it lead to: for "C:\UTIL\X.EXE" first
// UTIL in the root, then X.EXE in UTIL. A prefix that cannot be walked ends the search with false.
bool Drives::HidesEntry(std::string_view dosPath) const {
  int drive = TakeDrive(dosPath);
  DosPath split = SplitPath(dosPath);
  std::vector<std::string> walked;
  for (const std::string& component : split.components) {
    auto location = Walk(drive, split.absolute, walked);
    if (!location) return false;
    auto name = CanonicalDosName(component);
    if (name && HoldsHiddenEntry(location->root(), location->here(), *name)) return true;
    walked.push_back(component);
  }
  return false;
}

DriveResult<fs::path> Drives::ResolveFile(int drive, std::string_view path) const {
  std::string last;
  auto location = WalkToParent(drive, path, last);
  if (!location) return location.error();
  auto name = CanonicalDosName(last);
  auto entry =
      name ? FindEntry(listings_, location->root(), location->here(), *name) : std::nullopt;
  if (!entry) return DriveError::Dos(kFileNotFound);
  if (entry->isDirectory) return DriveError::Dos(kAccessDenied);
  return entry->realPath;
}

// Only works out the path; the caller creates the file. Write protection is checked before the
// existing entry, so a read-only file on a protected medium reports the protection and not access
// denied.
DriveResult<fs::path> Drives::ResolveNewFile(int drive, std::string_view path) const {
  std::string last;
  auto location = WalkToParent(drive, path, last);
  if (!location) return location.error();
  auto name = CanonicalDosName(last);
  if (!name) return DriveError::Dos(kPathNotFound);
  if (DeviceNamed(*name)) return DriveError::Dos(kAccessDenied);  // a device is no file to make
  if (auto protection = CheckWritable(drive)) return *protection;
  if (auto entry = FindEntry(listings_, location->root(), location->here(), *name)) {
    if (entry->isDirectory || !Writable(entry->realPath)) return DriveError::Dos(kAccessDenied);
    return entry->realPath;
  }
  // Something is there that DOS does not see (a link out of the medium, a device node):
  // writing through it would reach outside, so it is refused.
  fs::path created = location->here() / *name;
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // something there. Following it would report nothing, and creating the file could then write to
  // the target.
  std::error_code error;
  if (fs::exists(fs::symlink_status(created, error))) return DriveError::Dos(kAccessDenied);
  return created;
}

std::optional<DosDevice> Drives::DeviceAt(std::string_view dosPath) const {
  int drive = TakeDrive(dosPath);
  return DeviceAt(drive, dosPath);
}

std::optional<DosDevice> Drives::DeviceAt(int drive, std::string_view path) const {
  // The text is examined first, so a path without a device name costs no walk. After that only the
  // walk's success matters; `last` is discarded.
  std::optional<DosDevice> device = DeviceInPath(path);
  if (!device) return std::nullopt;
  std::string last;
  return WalkToParent(drive, path, last) ? device : std::nullopt;
}

DriveResult<fs::path> Drives::ResolveDirectory(int drive, std::string_view path) const {
  auto location = WalkDirectory(drive, path);
  if (!location) return location.error();
  return location->here();
}

DriveResult<std::vector<DirectoryEntry>> Drives::ListDirectory(int drive,
                                                               std::string_view path) const {
  auto location = WalkDirectory(drive, path);
  if (!location) return location.error();
  std::vector<DirectoryEntry> listing;
  // Names come from the cached listing, but MakeEntry examines each entry anew for its size, time
  // and attributes.
  for (const auto& entry : listings_.VisibleEntries(location->root(), location->here())) {
    listing.push_back(MakeEntry(entry));
  }
  return listing;
}

DriveResult<std::string> Drives::VolumeLabel(int drive) const {
  // Called for its errors, though the path is not used: once it succeeds there is a medium, and
  // MediumIn below can be dereferenced.
  auto root = MediumRoot(drive);
  if (!root) return root.error();
  return dos_.MediumIn(Normal(drive))->volumeLabel;
}

DriveResult<DirectoryEntry> Drives::VolumeLabelEntry(int drive) const {
  auto root = MediumRoot(drive);
  if (!root) return root.error();
  DirectoryEntry entry{
      dos_.MediumIn(Normal(drive))->volumeLabel, kVolumeLabelAttribute, 0, {}, *root};
  struct stat info {};
  if (::stat(root->c_str(), &info) == 0) entry.modified = DosTimeOf(info.st_mtime);
  return entry;
}

DriveResult<DiskSpace> Drives::DiskSpaceOf(int drive) const {
  auto root = MediumRoot(drive);
  if (!root) return root.error();
  // A medium with a capacity reports the figures of its emulated format; one with 0 reports those
  // of the host file system.
  if (std::uint32_t capacityKb = dos_.MediumIn(Normal(drive))->capacityKb; capacityKb != 0) {
    DiskFormat format = FormatOf(capacityKb);
    std::set<fs::path> walked{*root};
    std::uint64_t used = UnitsInUse(*root, *root, format.unitBytes, walked);
    // The host directory may hold more than the emulated medium could. With 100 units and 130 in
    // use the unsigned difference would wrap to a huge number, so free space stops at 0.
    std::uint64_t free = used < format.units ? format.units - used : 0;
    return DiskSpace{format.units * format.unitBytes, free * format.unitBytes};
  }
  struct statvfs info {};
  if (::statvfs(root->c_str(), &info) != 0) return ErrorFromErrno(errno);
  // Block counts are in units of f_frsize, and are widened before multiplying so that a large disk
  // does not overflow where the fields are 32 bits wide.
  return DiskSpace{static_cast<std::uint64_t>(info.f_blocks) * info.f_frsize,
                   static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize};
}

DriveStatus Drives::CheckWritable(int drive) const {
  auto root = MediumRoot(drive);
  if (!root) return root.error();
  if (!Writable(*root)) return DriveError::Device(kWriteProtected);
  return std::nullopt;
}

DriveError Drives::FileError(int drive, int errnoValue, int notFound) const {
  // Only a refusal leads to the check of the medium. If that check finds another error, such as a
  // drive no longer ready, that one is returned instead.
  if (errnoValue == EACCES || errnoValue == EPERM) {
    if (auto protection = CheckWritable(drive)) return *protection;
  }
  return ErrorFromErrno(errnoValue, notFound);
}

void Drives::Mount(int drive, std::optional<Medium> medium) {
  // 0 is refused here because Removable would take it for the current drive, while the calls below
  // need a real number.
  if (drive == 0 || !Removable(drive)) {
    throw std::invalid_argument("drive " + std::to_string(drive) + " takes no removable media");
  }
  // Made absolute now, so the recorded path does not depend on the working directory of a later
  // run. Whether it exists is left to MediumRoot at the next use.
  if (medium) medium->hostDirectory = fs::absolute(medium->hostDirectory);
  dos_.SetMedium(drive, medium);
  dos_.SetCurrentDirectory(drive, "");
}

}  // namespace pc
