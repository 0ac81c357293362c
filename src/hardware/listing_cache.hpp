#pragma once
// The visible entries of host directories, listed once per version of each directory: a path
// walked again costs one stat of each directory on the way instead of a listing of it, with a
// stat of every entry. Any change to a directory (a name made, renamed or removed, a directory
// put in its place) is seen at the next lookup, whoever made it.

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "hardware/change_time.hpp"
#include "hardware/directory_watch.hpp"
#include "hardware/visible_entries.hpp"

namespace pc {

// What a lookup does with a directory that changed in the tick of its listing. A watch keeps
// such a listing, but it is ended when the process ends, which makes the end wait for the
// kernel (about 0.25 ms): a program that lives for a whole session and walks its paths again
// and again just after its programs changed them gains by it, a short one loses.
enum class JustChanged { kListAgain, kWatch };

class ListingCache {
 public:
  explicit ListingCache(JustChanged justChanged = JustChanged::kListAgain)
      : justChanged_(justChanged) {}
  // The visible entries of `directory` on the medium whose real root is `root`; valid until
  // the next call.
  const std::vector<HostEntry>& VisibleEntries(const std::filesystem::path& root,
                                               const std::filesystem::path& directory);

 private:
  // What tells one version of a directory from the next.
  struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Version& other) const;
  };
  struct Listing {
    std::filesystem::path root;
    std::optional<Version> version;  // none: the listing is not kept for a next lookup
    // Where the change time cannot vouch (the directory changed in the listing's tick): the
    // watch that does, from before the listing on.
    std::optional<DirectoryWatch::Since> watched;
    std::vector<HostEntry> entries;
  };

  // Enough for the directories that a session's paths go through; past that the listings
  // start afresh, so that a walk over a whole tree keeps no more than this.
  static constexpr std::size_t kMaxListings = 64;

  static std::optional<Version> VersionOf(const std::filesystem::path& directory);

  bool StillShows(const Listing& listing, const std::filesystem::path& root,
                  const std::optional<Version>& version);

  JustChanged justChanged_;
  std::map<std::filesystem::path, Listing> listings_;
  DirectoryWatch watch_;
};

}  // namespace pc
