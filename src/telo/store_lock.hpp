#pragma once
// One change of the message store at a time: two operators adding at once must not each
// write a store that lacks the other's message; and no read while a change is made.

#include <filesystem>

#include "base/unique_fd.hpp"

namespace telo {

class StoreLock {
 public:
  // A change of the store, or of what is filled from it into the message block, holds the lock
  // alone; a reader that only reads the store shares it with other readers. Either way a reader
  // never meets the store in the middle of a change (on a file system that replaces by rename
  // slowly, the name may be missing for a moment).
  enum class Access { kAlone, kShared };

  // Waits for the lock of the store in `home` (messages.lock) and holds it while it lives.
  explicit StoreLock(const std::filesystem::path& home, Access access = Access::kAlone);

 private:
  pc::UniqueFd fd_;
};

}  // namespace telo
