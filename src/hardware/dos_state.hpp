#pragma once
// The DOS state that is global on a PC and must outlive each program: the current drive, the
// current directory of each drive, and the medium in each removable drive (with its capacity,
// when it has one). It lives in dos.bin.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace pc {

constexpr int kDriveCount = 8;  // A..H

struct Medium {
  std::filesystem::path hostDirectory;  // absolute
  std::string volumeLabel;              // at most 11 characters, may be empty
  std::uint32_t capacityKb = 0;         // 0: as large as the host file system's free space
};

class DosState {
 public:
  static constexpr std::size_t kFileSize = 4096;
  static constexpr std::size_t kMaxDirectory = 63;  // DOS's limit, without drive and first '\'
  static constexpr std::size_t kMaxMediumPath = 255;

  explicit DosState(std::span<std::uint8_t> storage);

  int CurrentDrive() const;  // 1 = A
  void SetCurrentDrive(int drive);
  // The current directory of a drive as DOS reports it: no drive, no leading backslash,
  // components separated by '\' ("" for the root).
  std::string CurrentDirectory(int drive) const;
  void SetCurrentDirectory(int drive, const std::string& directory);
  // The medium in a drive; empty when the drive is empty (not ready).
  std::optional<Medium> MediumIn(int drive) const;
  void SetMedium(int drive, const std::optional<Medium>& medium);

 private:
  std::span<std::uint8_t> bytes_;
};

}  // namespace pc
