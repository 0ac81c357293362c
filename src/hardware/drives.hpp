#pragma once
// The drives A..H of the emulated PC. Each configured drive holds a medium (a host directory
// with a volume label, recorded in dos.bin); DOS paths on a drive are resolved inside that
// directory only. Names are matched case-insensitively, only valid DOS names are visible, new
// names are upper case, and nothing resolves outside the medium: no ".." beyond its root, no
// symbolic link whose target lies elsewhere. Drive numbers count from 1 for A; 0 means the
// current drive. A path is absolute ("\DIR\NAME.EXT") or relative to the drive's current
// directory; '\' and '/' both separate its components.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "hardware/dos_device.hpp"
#include "hardware/dos_state.hpp"
#include "hardware/drive_error.hpp"
#include "hardware/entry_attributes.hpp"
#include "hardware/listing_cache.hpp"
#include "hardware/machine_config.hpp"

namespace pc {

struct DirectoryEntry {
  std::string name;  // "NAME.EXT" in upper case
  std::uint8_t attribute = 0;
  std::uint64_t size = 0;
  // Local time of the last change, in the range a DOS directory entry can hold (1980..2107,
  // seconds in steps of two).
  DateTime modified;
  std::filesystem::path hostPath;
};

struct DiskSpace {
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;  // what an ordinary user may still write
};

class Drives {
 public:
  Drives(const MachineConfig& config, DosState& dos,
         JustChanged justChanged = JustChanged::kListAgain)
      : config_(config), dos_(dos), listings_(justChanged) {}
  DosState& dos() { return dos_; }

  bool Exists(int drive) const;  // configured in machine.toml
  bool Removable(int drive) const;
  int CurrentDrive() const { return dos_.CurrentDrive(); }
  // Makes an existing drive current; returns false (and changes nothing) for any other.
  bool SetCurrentDrive(int drive);

  // The current directory as DOS reports it: no drive, no leading '\' ("" for the root).
  DriveResult<std::string> CurrentDirectory(int drive) const;
  // Makes an existing directory the drive's current one; the current drive does not change.
  [[nodiscard]] DriveStatus ChangeDirectory(int drive, std::string_view path);

  // An existing file (2 when missing, 5 when it is a directory, 3 when its directory is).
  DriveResult<std::filesystem::path> ResolveFile(int drive, std::string_view path) const;
  // The same for a path that names its drive ("C:\COMMAND.COM"), or none (the current one).
  DriveResult<std::filesystem::path> ResolveFile(std::string_view dosPath) const;
  // Whether the host has an entry of that name where DOS sees none (a link that leads off the
  // drive): the path is "C:\UTIL\UPTIME.EXE" or relative to the current drive.
  bool HidesEntry(std::string_view dosPath) const;
  // Where a file is written: the existing file, or a new upper-case name in an existing
  // directory. Fails with write-protected for a read-only medium and 5 for a read-only file,
  // a directory, or a host entry of that name that is not visible.
  DriveResult<std::filesystem::path> ResolveNewFile(int drive, std::string_view path) const;
  // The device that the path's last component names, when its directory exists (DOS finds
  // "C:\UTIL\NUL" only where C:\UTIL is a directory). Host files of device names are never
  // visible, and ResolveNewFile refuses such a name (5), so none is ever made.
  std::optional<DosDevice> DeviceAt(int drive, std::string_view path) const;
  // The same for a path that names its drive ("C:\UTIL\NUL"), or none (the current one).
  std::optional<DosDevice> DeviceAt(std::string_view dosPath) const;
  DriveResult<std::filesystem::path> ResolveDirectory(int drive, std::string_view path) const;
  // The visible entries of a directory, sorted by name, without "." and "..".
  DriveResult<std::vector<DirectoryEntry>> ListDirectory(int drive, std::string_view path) const;

  DriveResult<std::string> VolumeLabel(int drive) const;  // "" when the medium has none
  // The label as the root directory holds it: the label (up to 11 characters) as its name,
  // the volume-label attribute, and the time the medium's directory last changed.
  DriveResult<DirectoryEntry> VolumeLabelEntry(int drive) const;
  DriveResult<DiskSpace> DiskSpaceOf(int drive) const;
  // Write-protected when the medium's directory may not be written: on a read-only file
  // system, not writable for this user, or without its owner's write bit (the last also holds
  // for root, so a protected medium stays protected whoever runs the machine).
  [[nodiscard]] DriveStatus CheckWritable(int drive) const;
  // Why a drive is not ready when the host directory of its medium is missing: that directory
  // and where it was named (the drive's path or a medium of [media] in machine.toml, or kipa
  // mount); nothing when the drive has no medium or its directory is there.
  std::optional<std::string> MissingDirectory(int drive) const;
  // ErrorFromErrno for a failed operation on the drive, with "permission denied" on a
  // protected medium reported as write-protected.
  DriveError FileError(int drive, int errnoValue, int notFound = kFileNotFound) const;

  // Puts a medium into a removable drive (nothing: the drive is empty) and makes its root the
  // current directory. Throws std::invalid_argument for a drive that takes no media.
  void Mount(int drive, std::optional<Medium> medium);

 private:
  struct Location;
  int Normal(int drive) const { return drive == 0 ? CurrentDrive() : drive; }
  DriveResult<std::filesystem::path> MediumRoot(int drive) const;
  // Walks the components from the root, or from the current directory when not absolute.
  DriveResult<Location> Walk(int drive, bool absolute, const std::vector<std::string>& path) const;
  DriveResult<Location> WalkToParent(int drive, std::string_view path, std::string& last) const;
  DriveResult<Location> WalkDirectory(int drive, std::string_view path) const;

  const MachineConfig& config_;
  DosState& dos_;
  // The real path of each medium's host directory, found at its first use: resolving the links
  // of the machine home's own path took a readlink per component on every path walked.
  mutable std::map<std::filesystem::path, std::filesystem::path> realRoots_;
  // The host directories' visible entries, listed once per version of each directory rather
  // than at every lookup of a path through it.
  mutable ListingCache listings_;
};

}  // namespace pc
