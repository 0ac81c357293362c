#pragma once
// messages.toml in the machine home: the message store as the operator can read it. It is
// readable by its owner alone, and always replaced whole, so a failed write leaves the last
// good store.

#include <filesystem>
#include <stdexcept>

#include "telo/message_store.hpp"

namespace telo {

// A store file that cannot be read or written; the text names the file and what is wrong.
class StoreFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::filesystem::path StoreFilePath(const std::filesystem::path& home);

// A missing file is an empty store; a file that is not a valid store is refused.
MessageStore ReadStoreFile(const std::filesystem::path& file);
// Writes the store beside the file (mode 0600) and renames it over the file.
void WriteStoreFile(const std::filesystem::path& file, const MessageStore& store);

}  // namespace telo
