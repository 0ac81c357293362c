#include "hardware/listing_cache.hpp"

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <array>

namespace pc {

namespace fs = std::filesystem;

namespace {

// The local file systems, whose times this host's kernel stamps from its own clock, as
// ChangeTimeVouches needs. On any other (a network file system such as NFS or GlusterFS's FUSE
// mount, where the server or another client stamps them with a clock that may lag behind this one;
// FAT's two-second times) every lookup lists the directory again.
bool StampedHere(const fs::path& directory) {
  using FileSystemType = decltype(statfs::f_type);
  constexpr std::array<FileSystemType, 6> kLocal = {
      EXT4_SUPER_MAGIC,  // ext2 and ext3 too
      XFS_SUPER_MAGIC,  BTRFS_SUPER_MAGIC, TMPFS_MAGIC, F2FS_SUPER_MAGIC, OVERLAYFS_SUPER_MAGIC};
  struct statfs info {};
  if (::statfs(directory.c_str(), &info) != 0) return false;
  return std::find(kLocal.begin(), kLocal.end(), info.f_type) != kLocal.end();
}

// The clock the kernel stamps file times with.
timespec CoarseNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

}  // namespace

bool ListingCache::Version::operator==(const Version& other) const {
  auto same = [](const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
  };
  return device == other.device && inode == other.inode && same(modified, other.modified) &&
         same(changed, other.changed);
}

std::optional<ListingCache::Version> ListingCache::VersionOf(const fs::path& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) return std::nullopt;
  return Version{info.st_dev, info.st_ino, info.st_mtim, info.st_ctim};
}

bool ListingCache::StillShows(const Listing& listing, const fs::path& root,
                              const std::optional<Version>& version) {
  if (!version || listing.version != version || listing.root != root) return false;
  return !listing.watched || !watch_.ChangedSince(*listing.watched);
}

const std::vector<HostEntry>& ListingCache::VisibleEntries(const fs::path& root,
                                                           const fs::path& directory) {
  timespec listedAt = CoarseNow();  // before the stat, so before any listing made below
  std::optional<Version> version = VersionOf(directory);
  auto known = listings_.find(directory);
  if (known != listings_.end() && StillShows(known->second, root, version)) {
    return known->second.entries;
  }
  if (known == listings_.end() && listings_.size() >= kMaxListings) {
    listings_.clear();
    watch_.Clear();
  }
  bool vouched = version && ChangeTimeVouches(version->changed, listedAt);
  bool watchable = version && !vouched && justChanged_ == JustChanged::kWatch;
  bool keep = (vouched || watchable) && StampedHere(directory);
  // Watched before it is listed, so that a change made while it is listed counts too.
  std::optional<DirectoryWatch::Since> watched;
  if (keep && watchable) {
    watched = watch_.Watch(directory);
    keep = watched.has_value();
  }
  HostListing listing = ListVisibleEntries(root, directory);
  // A link's target may change while its directory does not: such a listing is not kept.
  keep = keep && !listing.hasLinks;
  Listing& kept = listings_[directory];
  kept = Listing{root, keep ? version : std::nullopt, watched, std::move(listing.entries)};
  return kept.entries;
}

}  // namespace pc
