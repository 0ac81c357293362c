/*
 * Keeps the current drive, the current directories and the media in the drives as fixed fields of
 * a byte block that the caller supplies. DosState holds only a span, so setters change that block
 * directly and it must outlive the object. DriveIndex turns drive numbers counted from 1 into
 * field positions and throws on others; ReadField and WriteField handle the NUL-ended texts.
 */
#include "pc/dos_state.hpp"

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

std::size_t DriveIndex(int drive) {
  if (drive < 1 || drive > kDriveCount) throw std::out_of_range("drive number");
  return static_cast<std::size_t>(drive - 1);
}

std::string ReadField(std::span<const std::uint8_t> field) {
  auto end = std::find(field.begin(), field.end(), 0);
  return std::string(field.begin(), end);
}

void WriteField(std::span<std::uint8_t> field, const std::string& text) {
  // A text as long as the field is refused too, since a NUL must remain: a directory has at most
  // 63 characters. Testing before the fill leaves the field unchanged on refusal.
  if (text.size() >= field.size()) throw std::length_error("text too long for its field");
  std::fill(field.begin(), field.end(), 0);
  std::copy(text.begin(), text.end(), field.begin());
}

}  // namespace

DosState::DosState(std::span<std::uint8_t> storage) : bytes_(storage) {
  static_assert(kMediaOffset + kDriveCount * kMediumWidth <= kFileSize);
  if (storage.size() != kFileSize) throw std::invalid_argument("DOS state of the wrong size");
}

int DosState::CurrentDrive() const {
  int drive = bytes_[kCurrentDriveByte];
  // A byte outside the drive range, such as 0 in zeroed storage, reads as drive 3.
  return drive >= 1 && drive <= kDriveCount ? drive : 3;
}

void DosState::SetCurrentDrive(int drive) {
  DriveIndex(drive);
  bytes_[kCurrentDriveByte] = static_cast<std::uint8_t>(drive);
}

std::string DosState::CurrentDirectory(int drive) const {
  return ReadField(bytes_.subspan(kDirectoriesOffset + DriveIndex(drive) * kDirectoryWidth,
                                  kDirectoryWidth));
}

void DosState::SetCurrentDirectory(int drive, const std::string& directory) {
  WriteField(bytes_.subspan(kDirectoriesOffset + DriveIndex(drive) * kDirectoryWidth,
                            kDirectoryWidth),
             directory);
}

std::optional<Medium> DosState::MediumIn(int drive) const {
  // Drive 3's field starts at 576 + 2 * 269 = 1114.
  auto field = bytes_.subspan(kMediaOffset + DriveIndex(drive) * kMediumWidth, kMediumWidth);
  if (field[0] == 0) return std::nullopt;
  return Medium{ReadField(field.subspan(1, 256)), ReadField(field.subspan(257, 12))};
}

void DosState::SetMedium(int drive, const std::optional<Medium>& medium) {
  auto field = bytes_.subspan(kMediaOffset + DriveIndex(drive) * kMediumWidth, kMediumWidth);
  std::fill(field.begin(), field.end(), 0);
  // The zeroed flag is what MediumIn reads as an empty drive.
  if (!medium) return;
  field[0] = 1;
  WriteField(field.subspan(1, 256), medium->hostDirectory.string());
  WriteField(field.subspan(257, 12), medium->volumeLabel);
}

}  // namespace pc
