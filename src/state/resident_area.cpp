/*
 * Gives typed access to two byte blocks that belong to a provider. AttachResidentArea has to run
 * first; from then on each read and write goes straight to the provider's memory, with no copy
 * kept between calls. Main block accesses pass through MainByte, which checks the offset, while
 * message records are sliced from the other block after a check of their number. A refused offset
 * or number ends in a dos::RunError.
 */
#include "state/resident_area.hpp"

#include <stdexcept>

#include "dos/run_error.hpp"
#include "hardware/resident_layout.hpp"

namespace state {

namespace layout = pc::resident;

// The header spells out these sizes as constants of its own, so a layout that drifts away from
// them stops the build here.
static_assert(ResidentArea::kUserCount == layout::kUserCount);
static_assert(ResidentArea::kCodeLength == layout::kCodeLength);
static_assert(ResidentArea::kMessageRecords == layout::kMessageRecords);
static_assert(DriveTable::kDrives == layout::kDriveCount);

void ResidentArea::AttachResidentArea(ResidentBlockProvider& provider) {
  ResidentBlocks blocks = provider.Attach();
  // ReadMessageRecord later relies on the message block having its full size. The blocks are
  // stored only after this check, so a failed attach leaves the former ones in place.
  if (blocks.main.size() < layout::kMainBlockSize ||
      blocks.message.size() < layout::kMessageBlockSize) {
    throw dos::RunError(dos::kIllegalFunctionCall, "no resident loader: its blocks are missing");
  }
  blocks_ = blocks;
}

// A const method can hand out a writable byte because a span's constness does not reach the bytes
// it refers to. Before the attach the span is empty, so every offset throws.
std::uint8_t& ResidentArea::MainByte(std::size_t offset) const {
  if (offset >= blocks_.main.size())
    throw dos::RunError(dos::kIllegalFunctionCall, "resident area offset");
  return blocks_.main[offset];
}

std::uint8_t ResidentArea::ReadAreaByte(std::size_t offset) const {
  return MainByte(offset);
}

void ResidentArea::WriteAreaByte(std::size_t offset, std::uint8_t value) {
  MainByte(offset) = value;
}

std::string ResidentArea::ReadAreaString(std::size_t offset, std::size_t maxChars) const {
  std::string text;
  // The bound is inclusive: a caller whose field is W bytes wide passes W - 1, and the read stays
  // inside the field even when no NUL ends it.
  for (std::size_t p = offset; p <= offset + maxChars; ++p) {
    std::uint8_t byte = MainByte(p);
    if (byte == 0) break;
    text.push_back(static_cast<char>(byte));
  }
  return text;
}

// Only the end of the main block is checked, not the width of a field, so the caller must see to
// it that the text and its NUL fit.
void ResidentArea::WriteAreaString(std::size_t offset, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    MainByte(offset + i) = static_cast<std::uint8_t>(text[i]);
  }
  MainByte(offset + text.size()) = 0;
}

AreaSettings ResidentArea::ReadSettings() const {
  AreaSettings settings;
  settings.foreColour = ReadAreaByte(layout::kForeColour);
  settings.backColour = ReadAreaByte(layout::kBackColour);
  settings.borderColour = ReadAreaByte(layout::kBorderColour);
  settings.highlightColour = ReadAreaByte(layout::kHighlightColour);
  // The low byte counts once and the high byte 256 times: 0x34 and 0x12 give 0x1234.
  settings.inputOptions = static_cast<std::uint16_t>(ReadAreaByte(layout::kInputOptionsLow) +
                                                     256 * ReadAreaByte(layout::kInputOptionsHigh));
  settings.idleMinutes = ReadAreaByte(layout::kIdleMinutes);
  settings.colourSwitch = ReadAreaByte(layout::kColourSwitch);
  return settings;
}

ClockSettings ResidentArea::ReadClockSettings() const {
  ClockSettings clock;
  clock.litChar = ReadAreaByte(layout::kLitChar);
  clock.litColour = ReadAreaByte(layout::kLitColour);
  clock.unlitChar = ReadAreaByte(layout::kUnlitChar);
  clock.unlitColour = ReadAreaByte(layout::kUnlitColour);
  clock.hourForm = ReadAreaByte(layout::kClockForm) == 12 ? HourForm::k12Hour : HourForm::k24Hour;
  clock.hideSeconds = ReadAreaByte(layout::kClockNoSeconds) != 0;
  clock.chimeOn = ReadAreaByte(layout::kChime) == 1;
  clock.strikeOn = ReadAreaByte(layout::kStrikeHour) == 1;
  clock.alarmOn = ReadAreaByte(layout::kAlarm) != 0;
  return clock;
}

int ResidentArea::ReadMessageStatus() const {
  return ReadAreaByte(layout::kMessageStatus);
}

int ResidentArea::ReadMessageQueueDay() const {
  return ReadAreaByte(layout::kMessageQueueDay);
}

DriveTable ResidentArea::ReadDriveTable() const {
  DriveTable table;
  for (std::size_t i = 0; i < table.bytes.size(); ++i) {
    table.bytes[i] = ReadAreaByte(layout::kDriveTable + i);
  }
  return table;
}

UserRecord ResidentArea::ReadUserRecord(int k) const {
  if (k < 1 || k > layout::kUserCount)
    throw dos::RunError(dos::kIllegalFunctionCall, "user number");
  return {ReadAreaString(layout::UserCodeOffset(k), layout::kCodeLength),
          ReadAreaByte(layout::UserLevelOffset(k))};
}

char ResidentArea::StoredCodeChar(char c, int position) {
  return layout::StoredCodeChar(c, position);
}

MenuSlot ResidentArea::ReadCurrentMenu() const {
  constexpr std::size_t slot = layout::kCurrentMenuSlot;
  return {ReadAreaString(slot + layout::kSlotTitle, layout::kTitleWidth - 1),
          ReadAreaString(slot + layout::kSlotVolume, layout::kVolumeWidth - 1),
          ReadAreaString(slot + layout::kSlotFileSpec, layout::kFileSpecWidth - 1),
          ReadAreaByte(slot + layout::kSlotLevel)};
}

// The slot's level byte is not written, so it keeps the value of the menu that was there before.
void ResidentArea::StoreCurrentMenu(const std::string& title, const std::string& volumeId,
                                    const std::string& fileSpec) {
  constexpr std::size_t slot = layout::kCurrentMenuSlot;
  WriteAreaString(slot + layout::kSlotTitle, title);
  WriteAreaString(slot + layout::kSlotVolume, volumeId);
  WriteAreaString(slot + layout::kSlotFileSpec, fileSpec);
}

bool ResidentArea::ReturnToHomeMenu(const std::string& shownTitle) {
  std::string homeTitle = ReadAreaString(layout::kHomeMenuSlot, layout::kTitleWidth - 1);
  if (homeTitle == shownTitle) return false;
  // The copy relies on the home slot lying exactly one slot size above the current one, and takes
  // the level along with the texts. The test compares p before lowering it, so the slot's first
  // byte is still copied and the unsigned p stops there.
  for (std::size_t p = layout::kCurrentMenuSlot + layout::kMenuSlotSize;
       p-- > layout::kCurrentMenuSlot;) {
    WriteAreaByte(p, ReadAreaByte(p + layout::kMenuSlotSize));
  }
  return true;
}

MessageRecord ResidentArea::ReadMessageRecord(int k) const {
  if (k < 0 || k >= kMessageRecords)
    throw dos::RunError(dos::kIllegalFunctionCall, "message record");
  auto record = blocks_.message.subspan(static_cast<std::size_t>(k) * layout::kMessageRecordSize,
                                        layout::kMessageRecordSize);
  // Bytes 2 to 11 are the recipient with any padding blanks left on. The record number has its low
  // byte first: 44 and 1 give 44 + 256 = 300.
  return {record[0], record[1], std::string(record.begin() + 2, record.begin() + 12),
          record[12] + 256 * record[13]};
}

int ResidentArea::ReadSignedOnUser() const {
  return ReadAreaByte(layout::kSignedOnUser);
}

void ResidentArea::SetSignedOnUser(int k) {
  // Unlike ReadUserRecord, this takes 0 as well, which records that nobody is signed on.
  if (k < 0 || k > layout::kUserCount)
    throw dos::RunError(dos::kIllegalFunctionCall, "user number");
  WriteAreaByte(layout::kSignedOnUser, static_cast<std::uint8_t>(k));
}

}  // namespace state
