#pragma once
// The loader's two blocks as the shell uses them: single bytes and NUL-ended strings at fixed
// offsets of the main block, the user table, the two menu slots and the message list. The
// blocks come from a provider; the loader's file is one, a test's buffer another. The offsets
// stay in here: the shell reads and writes the blocks through the named operations below.

#include <cstdint>
#include <span>
#include <string>

#include "state/drive_table.hpp"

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

// The display and input settings that start-up copies into the shell's state.
struct AreaSettings {
  std::uint8_t foreColour = 0;
  std::uint8_t backColour = 0;
  std::uint8_t borderColour = 0;
  std::uint8_t highlightColour = 0;
  std::uint16_t inputOptions = 0;  // OR-ed into the options of every field
  std::uint8_t idleMinutes = 0;    // 0 = no time-out
  std::uint8_t colourSwitch = 0;   // 1 = colour display, 0 = black and white
};

// The large clock of the sign-off screen and its sounds.
enum class HourForm { k24Hour, k12Hour };

// The sign-off screen's clock as the loader's bytes set it: 12 is the 12-hour form and any other
// value the 24-hour one; any value but 0 hides the seconds and switches the alarm on; only 1
// switches a sound on.
struct ClockSettings {
  std::uint8_t litChar = 0;
  std::uint8_t litColour = 0;
  std::uint8_t unlitChar = 0;  // also the screen's fill; 0 or 32 = no fill
  std::uint8_t unlitColour = 0;
  HourForm hourForm = HourForm::k24Hour;
  bool hideSeconds = false;  // HH:MM
  bool chimeOn = false;      // play the chime at the hour
  bool strikeOn = false;     // strike the hour
  bool alarmOn = false;      // the message alarm switch as each visit finds it
};

struct MessageRecord {
  int dueMinute = 0;
  int dueHour = 0;
  std::string recipient;  // 10 characters
  int recordNumber = 0;
};

class ResidentArea {
 public:
  static constexpr int kUserCount = 24;
  static constexpr int kCodeLength = 5;  // characters of a sign-on code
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

  AreaSettings ReadSettings() const;
  ClockSettings ReadClockSettings() const;
  // 0 no messages, 1 pending, 2 due. The loader changes it while the shell runs: read it at
  // each use.
  int ReadMessageStatus() const;
  // The day of the month on which the message queue was last brought up to date.
  int ReadMessageQueueDay() const;
  DriveTable ReadDriveTable() const;

  UserRecord ReadUserRecord(int k) const;  // k = 1..24
  // The character at position (1..5) of a sign-on code as the user table stores it.
  static char StoredCodeChar(char c, int position);
  MenuSlot ReadCurrentMenu() const;
  void StoreCurrentMenu(const std::string& title, const std::string& volumeId,
                        const std::string& fileSpec);
  // Copies the home-menu slot over the current one unless the home title is shownTitle;
  // reports whether it did.
  bool ReturnToHomeMenu(const std::string& shownTitle);
  // Record k (0..49) of the message block; a dueMinute of 0xFF ends the list.
  MessageRecord ReadMessageRecord(int k) const;
  // The user signed on at the last sign-on or end of the shell; 0 nobody.
  int ReadSignedOnUser() const;
  void SetSignedOnUser(int k);

 private:
  std::uint8_t& MainByte(std::size_t offset) const;
  ResidentBlocks blocks_;
};

}  // namespace state
