#pragma once
// One change of the message store at a time: two operators adding at once must not each
// write a store that lacks the other's message.

#include <filesystem>

#include "base/unique_fd.hpp"

namespace telo {

class StoreLock {
 public:
  // Waits for the lock of the store in `home` (messages.lock) and holds it while it lives.
  explicit StoreLock(const std::filesystem::path& home);

 private:
  pc::UniqueFd fd_;
};

}  // namespace telo
