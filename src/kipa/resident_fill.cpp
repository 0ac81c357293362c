/*
 * Fills a caller's buffer with the resident state described by a configuration, each part going to
 * the offset the layout names. The buffer is cleared before the first part is written, and unused
 * bytes and the tails of short strings get their 0 from that alone. A wrong size or too many users
 * is refused before a byte changes. A text that is too long or an invalid code throws later, so
 * after an exception the contents must not be used.
 */
#include "kipa/resident_fill.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "hardware/resident_layout.hpp"
#include "home/machine_config_file.hpp"
#include "kipa/sign_on_code.hpp"

namespace kipa {
namespace {

namespace layout = pc::resident;

// A NUL-ended string in the field of `width` bytes at `offset`; the bytes behind it stay 0
// from the clearing. A config from LoadMachineConfig always fits; anything else must not spill
// into the next field.
void PutString(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
               const std::string& text) {
  // The comparison keeps one byte for the NUL: a field of width 9 takes at most 8 characters.
  if (text.size() >= width) throw std::length_error("text too long for its resident field");
  std::copy(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  bytes[offset + text.size()] = 0;
}

// `slot` is the offset of the slot's start, so the same code fills both the current and the home
// menu.
void PutMenuSlot(std::span<std::uint8_t> bytes, std::size_t slot, const pc::MenuSlotConfig& menu) {
  PutString(bytes, slot + layout::kSlotTitle, layout::kTitleWidth, menu.title);
  PutString(bytes, slot + layout::kSlotVolume, layout::kVolumeWidth, menu.volumeId);
  PutString(bytes, slot + layout::kSlotFileSpec, layout::kFileSpecWidth, menu.fileSpec);
  bytes[slot + layout::kSlotLevel] = menu.securityLevel;
}

void PutSettings(std::span<std::uint8_t> bytes, const pc::ShellSettings& settings) {
  bytes[layout::kForeColour] = settings.foreColour;
  bytes[layout::kBackColour] = settings.backColour;
  bytes[layout::kBorderColour] = settings.borderColour;
  bytes[layout::kHighlightColour] = settings.highlightColour;
  // The options are split over two bytes, the low one apart from the high one: 0x0123 is stored as
  // 0x23 and 0x01.
  bytes[layout::kInputOptionsLow] = static_cast<std::uint8_t>(settings.inputOptions & 0xFF);
  bytes[layout::kInputOptionsHigh] = static_cast<std::uint8_t>(settings.inputOptions >> 8);
  bytes[layout::kIdleMinutes] = settings.idleMinutes;
  bytes[layout::kLitChar] = settings.litChar;
  bytes[layout::kLitColour] = settings.litColour;
  bytes[layout::kUnlitChar] = settings.unlitChar;
  bytes[layout::kUnlitColour] = settings.unlitColour;
  bytes[layout::kClockForm] = settings.clockForm;
  bytes[layout::kClockNoSeconds] = settings.clockNoSeconds;
  bytes[layout::kChime] = settings.chime;
  bytes[layout::kStrikeHour] = settings.strikeHour;
  bytes[layout::kAlarm] = settings.alarm;
  bytes[layout::kColourSwitch] = settings.colourSwitch;
}

}  // namespace

void FillResident(const pc::MachineConfig& config, std::span<std::uint8_t> bytes) {
  if (bytes.size() != layout::kFileSize) throw std::invalid_argument("resident.bin size");
  if (config.users.size() > static_cast<std::size_t>(layout::kUserCount)) {
    throw std::invalid_argument("more users than the user table holds");
  }
  std::fill(bytes.begin(), bytes.end(), 0);
  // Offsets 0 (message status), 1 (signed-on user) and 854 (update day) stay 0.
  PutMenuSlot(bytes, layout::kCurrentMenuSlot, config.firstMenu);
  PutMenuSlot(bytes, layout::kHomeMenuSlot, config.homeMenu);
  for (std::size_t i = 0; i < config.users.size(); ++i) {
    // Users are numbered from 1 in the layout, so users[0] is user 1 and a signed-on byte of 0
    // matches nobody.
    int k = static_cast<int>(i + 1);
    if (!pc::IsValidSignOnCode(config.users[i].code)) {
      throw std::invalid_argument("user " + std::to_string(k) + " has no valid sign-on code");
    }
    // The extra byte is for the NUL that PutString adds; without it a code of full length would be
    // refused.
    PutString(bytes, layout::UserCodeOffset(k), layout::kCodeLength + 1,
              StoredSignOnCode(config.users[i].code));
    bytes[layout::UserLevelOffset(k)] = config.users[i].level;
  }
  PutSettings(bytes, config.settings);
  for (int drive = 1; drive <= layout::kDriveCount; ++drive) {
    const auto& entry = config.drives[static_cast<std::size_t>(drive - 1)];
    // Drives count from 1 but both tables from 0: drive 3 is read from drives[2] and written at
    // kDriveTable + 2. A drive without an entry gets 0.
    bytes[layout::kDriveTable + static_cast<std::size_t>(drive - 1)] = entry ? entry->tableByte : 0;
  }
  bytes[layout::kMessageBlockOffset] = 0xFF;  // record 0 ends the list: no messages
}

}  // namespace kipa
