/*
 * Decides which entries of a host directory DOS can see and gives them DOS names.
 * ListVisibleEntries passes each host entry through Visible, settles clashes between names that
 * differ in case with Preferred, and sorts the result by DOS name. HoldsHiddenEntry applies the
 * same test the other way round, to find a host entry that takes up a name without being listed.
 * No state is kept between calls, so each call reads the directory afresh.
 */
#include "hardware/visible_entries.hpp"

#include <algorithm>
#include <optional>
#include <system_error>

#include "hardware/dos_device.hpp"
#include "hardware/dos_name.hpp"

namespace pc {

namespace fs = std::filesystem;

namespace {

// Compares whole path components, so /m/c holds /m/c/x but not /m/cd. The root must be a real path
// already, since it is matched against a canonical one.
bool IsWithin(const fs::path& root, const fs::path& path) {
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

std::optional<HostEntry> Visible(const fs::path& root, const fs::directory_entry& entry) {
  std::string hostName = entry.path().filename().string();
  auto dosName = CanonicalDosName(hostName);
  // Upper-casing keeps the length, so a canonical name of another length means that more than case
  // was changed.
  if (!dosName || dosName->size() != hostName.size() || DeviceNamed(*dosName)) return std::nullopt;
  std::error_code error;
  fs::path realPath = entry.path();
  if (entry.is_symlink(error)) {
    realPath = fs::canonical(entry.path(), error);
    if (error || !IsWithin(root, realPath)) return std::nullopt;
  }
  auto status = fs::status(realPath, error);
  if (error || !(fs::is_regular_file(status) || fs::is_directory(status))) return std::nullopt;
  return HostEntry{*dosName, hostName, realPath, fs::is_directory(status)};
}

// Where two host names differ only in case, the upper-case one wins, else the smaller one,
// so a name always means the same host file.
bool Preferred(const HostEntry& candidate, const HostEntry& current) {
  bool candidateExact = candidate.hostName == candidate.dosName;
  bool currentExact = current.hostName == current.dosName;
  if (candidateExact != currentExact) return candidateExact;
  return candidate.hostName < current.hostName;
}

}  // namespace

HostListing ListVisibleEntries(const fs::path& root, const fs::path& directory) {
  HostListing listing;
  std::vector<HostEntry>& entries = listing.entries;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    std::error_code linkError;
    // Noted before the visibility test, so that hidden links count too; an entry that cannot be
    // examined is treated as a link.
    if (entry.is_symlink(linkError) || linkError) listing.hasLinks = true;
    auto visible = Visible(root, entry);
    if (!visible) continue;
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const HostEntry& e) { return e.dosName == visible->dosName; });
    if (same == entries.end()) {
      entries.push_back(std::move(*visible));
    } else if (Preferred(*visible, *same)) {
      *same = std::move(*visible);
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const HostEntry& a, const HostEntry& b) { return a.dosName < b.dosName; });
  return listing;
}

bool HoldsHiddenEntry(const fs::path& root, const fs::path& directory, const std::string& dosName) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(directory, error)) {
    std::string hostName = entry.path().filename().string();
    auto named = CanonicalDosName(hostName);
    // A name with no DOS form gives an empty optional, which equals no string. One hidden spelling
    // is enough, even if another spelling of the name is visible.
    if (named == dosName && named->size() == hostName.size() && !Visible(root, entry)) return true;
  }
  return false;
}

}  // namespace pc
