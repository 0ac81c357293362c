#pragma once
// The loader's two blocks as the shell uses them: single bytes and NUL-ended strings at fixed
// offsets of the main block, the user table, the two menu slots and the message list. The
// blocks come from a provider; the loader's file is one, a test's buffer another.

#include <cstdint>
#include <span>
#include <string>

namespace state {

struct ResidentBlocks {
  std::span<std::uint8_t> main;     // at least 1024 bytes
  std::span<std::uint8_t> message;  // 50 records of 15 bytes
};

class ResidentBlockProvider {
 public:
  virtual ~ResidentBlockProvider() = default;
  virtual ResidentBlocks Attach() = 0;
};

struct UserRecord {
  std::string code;  // stored form
  int level = 0;
};

struct MenuSlot {
  std::string title;
  std::string volumeId;
  std::string fileSpec;
  int securityLevel = 0;
};

struct MessageRecord {
  int dueMinute = 0;
  int dueHour = 0;
  std::string recipient;  // 10 characters
  int recordNumber = 0;
};

class ResidentArea {
 public:
  static constexpr int kMessageRecords = 50;
  static constexpr std::uint8_t kEndOfMessages = 0xFF;

  // Keeps the two blocks for the rest of the run.
  void AttachResidentArea(ResidentBlockProvider& provider);
  bool attached() const { return !blocks_.main.empty(); }

  std::uint8_t ReadAreaByte(std::size_t offset) const;
  void WriteAreaByte(std::size_t offset, std::uint8_t value);
  // At most maxChars + 1 bytes, up to the first NUL.
  std::string ReadAreaString(std::size_t offset, std::size_t maxChars) const;
  // The text and a NUL; the bytes behind the NUL keep their values.
  void WriteAreaString(std::size_t offset, const std::string& text);

  UserRecord ReadUserRecord(int k) const;  // k = 1..24
  MenuSlot ReadCurrentMenu() const;
  void StoreCurrentMenu(const std::string& title, const std::string& volumeId,
                        const std::string& fileSpec);
  // Copies the home-menu slot over the current one unless the home title is shownTitle;
  // reports whether it did.
  bool ReturnToHomeMenu(const std::string& shownTitle);
  // Record k (0..49) of the message block; a dueMinute of 0xFF ends the list.
  MessageRecord ReadMessageRecord(int k) const;
  void SetSignedOnUser(int k);

 private:
  std::uint8_t& MainByte(std::size_t offset) const;
  ResidentBlocks blocks_;
};

}  // namespace state
