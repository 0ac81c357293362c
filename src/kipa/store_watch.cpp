#include "kipa/store_watch.hpp"

#include <sys/stat.h>

#include "telo/message_block.hpp"
#include "telo/store_file.hpp"
#include "telo/store_lock.hpp"

namespace kipa {

std::optional<StoreVersion> StoreVersionOf(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return std::nullopt;
  return StoreVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                      status.st_mtim.tv_nsec};
}

std::optional<StoreVersion> TakeInChangedStore(const std::filesystem::path& home,
                                               const std::optional<StoreVersion>& seen,
                                               const pc::DateTime& now,
                                               std::span<std::uint8_t> resident) {
  std::filesystem::path file = telo::StoreFilePath(home);
  if (StoreVersionOf(file) == seen) return seen;
  // An operator's `telo add` fills the block under the same lock, so the two never cross.
  std::optional<telo::StoreLock> lock;
  try {
    lock.emplace(home);
  } catch (const telo::StoreFileError&) {
    return seen;  // look again next time
  }
  std::optional<StoreVersion> version = StoreVersionOf(file);
  try {
    telo::FillTodaysMessages(telo::ReadStoreFile(file), now, resident);
  } catch (const telo::StoreFileError&) {
    // telo's daily run has reported it; the block stays as it is.
  }
  return version;
}

}  // namespace kipa
