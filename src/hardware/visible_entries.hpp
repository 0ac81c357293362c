#pragma once
// What DOS sees of a host directory on a medium: the entries whose host names are DOS names
// as they stand (up to case) and not a device's, that are regular files or directories, and
// that lie inside the medium (a symbolic link is followed to check that).

#include <filesystem>
#include <string>
#include <vector>

namespace pc {

// One visible entry of a host directory.
struct HostEntry {
  std::string dosName;
  std::string hostName;
  std::filesystem::path realPath;  // inside the medium
  bool isDirectory = false;
};

struct HostListing {
  std::vector<HostEntry> entries;  // one per DOS name, sorted by that name
  // A symbolic link was among the host's entries, visible or not: what it shows may change
  // while the directory that holds it does not.
  bool hasLinks = false;
};

// The visible entries of `directory` on the medium whose real root is `root`; none when it
// cannot be listed.
HostListing ListVisibleEntries(const std::filesystem::path& root,
                               const std::filesystem::path& directory);

// Whether `directory` holds a host entry named `dosName` (in any case) that DOS does not see: a
// link that leads off the medium whose real root is `root` or to nothing, or an entry that is
// neither a file nor a directory.
bool HoldsHiddenEntry(const std::filesystem::path& root, const std::filesystem::path& directory,
                      const std::string& dosName);

}  // namespace pc
