#pragma once
// The message store as the loader's resident part sees it. The daily run of telo happens once
// a day; when messages.toml is put right (or changed in any way) while a session runs, the
// resident part takes today's messages into the message block at its next look, so a store
// that could not be read in the morning does not leave the machine without messages all day.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "base/clock.hpp"

namespace kipa {

// What tells one version of the store file from another: a file replaced, rewritten or touched.
struct StoreVersion {
  dev_t device;
  ino_t inode;
  off_t size;
  std::int64_t modifiedSeconds;
  long modifiedNanoseconds;
  bool operator==(const StoreVersion&) const = default;
};

// Nothing when there is no store file.
std::optional<StoreVersion> StoreVersionOf(const std::filesystem::path& file);

// When the store of the machine home `home` is another version than `seen` and can be read,
// puts its messages due on the day of `now` into the message block of `resident` and sets the
// status. Returns the version it has dealt with: a store that still cannot be read is not read
// again until it changes once more. A store that cannot be looked at now is tried at the next
// look.
std::optional<StoreVersion> TakeInChangedStore(const std::filesystem::path& home,
                                               const std::optional<StoreVersion>& seen,
                                               const pc::DateTime& now,
                                               std::span<std::uint8_t> resident);

}  // namespace kipa
