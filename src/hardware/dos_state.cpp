#include "hardware/dos_state.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pc {
namespace {

constexpr std::size_t kCurrentDriveByte = 0;
constexpr std::size_t kDirectoriesOffset = 64;  // 64 bytes a drive
constexpr std::size_t kDirectoryWidth = 64;
constexpr std::size_t kMediaOffset = kDirectoriesOffset + kDriveCount * kDirectoryWidth;  // 576
constexpr std::size_t kMediumWidth = 1 + 256 + 12;  // present flag, path, label
// Behind the media, so that a dos.bin written before capacities existed reads as none given.
constexpr std::size_t kCapacitiesOffset = kMediaOffset + kDriveCount * kMediumWidth;  // 2728
constexpr std::size_t kCapacityWidth = 4;  // KB, little-endian

std::size_t DriveIndex(int drive) {
  if (drive < 1 || drive > kDriveCount) throw std::out_of_range("drive number");
  return static_cast<std::size_t>(drive - 1);
}

std::size_t CapacityOffset(int drive) {
  return kCapacitiesOffset + DriveIndex(drive) * kCapacityWidth;
}

std::string ReadField(std::span<const std::uint8_t> field) {
  auto end = std::find(field.begin(), field.end(), 0);
  return std::string(field.begin(), end);
}

void WriteField(std::span<std::uint8_t> field, const std::string& text) {
  if (text.size() >= field.size()) throw std::length_error("text too long for its field");
  std::fill(field.begin(), field.end(), 0);
  std::copy(text.begin(), text.end(), field.begin());
}

}  // namespace

DosState::DosState(std::span<std::uint8_t> storage) : bytes_(storage) {
  static_assert(kCapacitiesOffset + kDriveCount * kCapacityWidth <= kFileSize);
  if (storage.size() != kFileSize) throw std::invalid_argument("DOS state of the wrong size");
}

int DosState::CurrentDrive() const {
  int drive = bytes_[kCurrentDriveByte];
  return drive >= 1 && drive <= kDriveCount ? drive : 3;
}

void DosState::SetCurrentDrive(int drive) {
  DriveIndex(drive);
  bytes_[kCurrentDriveByte] = static_cast<std::uint8_t>(drive);
}

std::string DosState::CurrentDirectory(int drive) const {
  return ReadField(
      bytes_.subspan(kDirectoriesOffset + DriveIndex(drive) * kDirectoryWidth, kDirectoryWidth));
}

void DosState::SetCurrentDirectory(int drive, const std::string& directory) {
  WriteField(
      bytes_.subspan(kDirectoriesOffset + DriveIndex(drive) * kDirectoryWidth, kDirectoryWidth),
      directory);
}

std::optional<Medium> DosState::MediumIn(int drive) const {
  auto field = bytes_.subspan(kMediaOffset + DriveIndex(drive) * kMediumWidth, kMediumWidth);
  if (field[0] == 0) return std::nullopt;
  std::uint32_t capacityKb = 0;
  for (std::size_t i = kCapacityWidth; i-- > 0;) {
    capacityKb = capacityKb << 8 | bytes_[CapacityOffset(drive) + i];
  }
  return Medium{ReadField(field.subspan(1, 256)), ReadField(field.subspan(257, 12)), capacityKb};
}

void DosState::SetMedium(int drive, const std::optional<Medium>& medium) {
  auto field = bytes_.subspan(kMediaOffset + DriveIndex(drive) * kMediumWidth, kMediumWidth);
  std::fill(field.begin(), field.end(), 0);
  std::uint32_t capacityKb = medium ? medium->capacityKb : 0;
  for (std::size_t i = 0; i < kCapacityWidth; ++i, capacityKb >>= 8) {
    bytes_[CapacityOffset(drive) + i] = static_cast<std::uint8_t>(capacityKb & 0xFF);
  }
  if (!medium) return;
  field[0] = 1;
  WriteField(field.subspan(1, 256), medium->hostDirectory.string());
  WriteField(field.subspan(257, 12), medium->volumeLabel);
}

}  // namespace pc
