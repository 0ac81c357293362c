#pragma once
// The loader's two memory blocks as they lie in resident.bin: the contract between the loader,
// which fills them, the message utility, and the shell, which reads and writes a few bytes.

#include <cstddef>

namespace pc::resident {

constexpr std::size_t kMainBlockOffset = 0;
constexpr std::size_t kMainBlockSize = 1024;
constexpr std::size_t kMessageBlockOffset = 1024;
constexpr std::size_t kMessageRecordSize = 15;
constexpr std::size_t kMessageRecords = 50;
constexpr std::size_t kMessageBlockSize = kMessageRecordSize * kMessageRecords;  // 750
constexpr std::size_t kFileSize = 2048;  // both blocks, the rest reserved

// Main block offsets.
constexpr std::size_t kMessageStatus = 0;  // 0 none, 1 pending, 2 due
constexpr std::size_t kSignedOnUser = 1;   // 0 nobody, 1..24
constexpr std::size_t kCurrentMenuSlot = 4;
constexpr std::size_t kHomeMenuSlot = 177;
constexpr std::size_t kMenuSlotSize = 173;
// Inside a menu slot.
constexpr std::size_t kSlotTitle = 0;      // 31 bytes
constexpr std::size_t kSlotVolume = 31;    // 12 bytes
constexpr std::size_t kSlotFileSpec = 43;  // 129 bytes
constexpr std::size_t kSlotLevel = 172;    // 1 byte
constexpr std::size_t kTitleWidth = 31;
constexpr std::size_t kVolumeWidth = 12;
constexpr std::size_t kFileSpecWidth = 129;

constexpr std::size_t kUserRecordSize = 18;
constexpr int kUserCount = 24;
// User record k (1..24) starts at 332 + 18k; its code at +11 (6 bytes), its level at +17.
constexpr std::size_t UserRecordOffset(int k) {
  return 332 + kUserRecordSize * k;
}
constexpr std::size_t UserCodeOffset(int k) {
  return UserRecordOffset(k) + 11;
}
constexpr std::size_t UserLevelOffset(int k) {
  return UserRecordOffset(k) + 17;
}
constexpr std::size_t kCodeLength = 5;

constexpr std::size_t kForeColour = 782;
constexpr std::size_t kBackColour = 783;
constexpr std::size_t kBorderColour = 784;
constexpr std::size_t kHighlightColour = 785;
constexpr std::size_t kInputOptionsLow = 786;
constexpr std::size_t kInputOptionsHigh = 787;
constexpr std::size_t kIdleMinutes = 788;
constexpr std::size_t kLitChar = 789;
constexpr std::size_t kLitColour = 790;
constexpr std::size_t kUnlitChar = 791;
constexpr std::size_t kUnlitColour = 792;
constexpr std::size_t kClockForm = 793;  // 12 = 12-hour clock
constexpr std::size_t kClockNoSeconds = 794;
constexpr std::size_t kChime = 795;
constexpr std::size_t kStrikeHour = 796;
constexpr std::size_t kAlarm = 797;
constexpr std::size_t kColourSwitch = 800;
constexpr std::size_t kDriveTable = 801;  // drive n (A = 1) at 800 + n, A..H
constexpr int kDriveCount = 8;
constexpr std::size_t kMessageQueueDay = 854;
// The loader's own bytes, which the shell never reads: when the loader last let the shell start
// (milliseconds of the system's monotonic clock, 8 bytes, 0 = not yet), and how many starts in
// a row ended at once without a new job batch.
constexpr std::size_t kShellStartedAt = 809;
constexpr std::size_t kShellQuickEnds = 817;

// Stored form of a sign-on code: the character at position i (1..5) XOR i.
inline char StoredCodeChar(char c, int position) {
  return static_cast<char>(static_cast<unsigned char>(c) ^ position);
}

}  // namespace pc::resident
