#pragma once
// The shell's DOS service routines: the loader's blocks, the environment, the current drive,
// disk space, the directory functions, the directory search and the blanking of screen rows.
// The disk services report by result code and never throw for a drive's failure: 0 done, a
// DOS error code (2 file not found, 3 path not found, 5 access denied, 15 invalid drive),
// 13 a blank name to search for, 20 + n after device error n (22: drive not ready),
// 255 no matching entry. Drive numbers count from 1 for A; 0 means the current drive. Rows
// and columns count from 1.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hardware/machine_fwd.hpp"
#include "hardware/sign_event.hpp"

namespace dos {

// The loader's two blocks.
struct AreaBlocks {
  std::span<std::uint8_t> main;     // 1024 bytes
  std::span<std::uint8_t> message;  // 50 records of 15 bytes
};

struct DiskSpaceInfo {
  int resultCode = 0;          // 0, 15 or 20 + n
  std::uint8_t mediaByte = 0;  // on success: 0xF8 fixed disk, 0xF0 removable medium
  int totalKb = 0;             // rounded down, at most 65535; 0 on failure
  int freeKb = 0;
};

// The arguments of a directory search, read and written as DOS reads and writes them: on
// any result but 0 the fields keep the values they had.
struct DirectorySearch {
  std::string name;            // in: "A:MENU.MNU" or drive + volume label; out: the found name
  std::uint8_t attribute = 0;  // in: 8 the volume label, 0 ordinary files; out: the entry's
  int hour = 0, minute = 0, month = 0, day = 0, year = 0;  // out: the entry's time and date
  // In: the size unit in bits 0..14 (0 = 1024), bit 15 set to round up. Out: the entry's size
  // in that unit, at most 65535.
  std::uint16_t size = 0;
};

class DosServices {
 public:
  static constexpr int kChangeDirectory = 0x3B;
  static constexpr int kGetCurrentDirectory = 0x47;
  static constexpr int kFindFirst = 0x11;
  static constexpr int kInvalidFunction = 1;
  static constexpr int kBlankName = 13;
  static constexpr int kNoMatch = 255;
  static constexpr std::size_t kMaxEnvironmentValue = 63;

  explicit DosServices(pc::Machine& machine) : machine_(machine) {}

  // The two blocks of the machine's resident area; both empty when it is too small to hold
  // them (no loader has set it up).
  AreaBlocks AttachResidentArea() const;
  // The value of the first environment string that begins with `wanted` (the name and its
  // "=", compared byte for byte), possibly empty. Nothing when no string matches, and also
  // when the value is longer than 63 characters: a cut value would name the wrong file.
  std::optional<std::string> LookupEnvironment(std::string_view wanted) const;
  // Drive 1 or more: makes it current (without saying whether that took effect) and returns
  // it; 0: returns the current drive.
  int SelectDrive(int drive);
  DiskSpaceInfo QueryDiskSpace(int drive) const;
  // 0x3B: `path` ("B:\MENUS", "B:\", "\MENUS") becomes the current directory of its drive
  // (the current drive if it names none); `drive` is not used. 0x47: `path` becomes the
  // current directory of `drive`, without drive and leading backslash. Returns the result.
  [[nodiscard]] int DirectoryFunction(int function, std::string& path, int drive);
  // Function 0x11, find the first match. The name text is prepared first: without a '.' and
  // longer than 8 characters (10 with a drive), a '.' goes after the 8th (10th), so an
  // 11-character volume label is split 8 + 3. Returns the result code.
  [[nodiscard]] int FindDirectoryEntry(int function, DirectorySearch& search) const;
  // Blanks rows firstRow..lastRow of a page in (background AND 7) * 16 + (textColour AND 15)
  // and leaves the page's cursor at column 1 of firstRow. A page or row out of range is
  // run-time failure 5.
  void ClearRows(int page, int firstRow, int lastRow, int textColour, int background);
  // Ends the session with the screen as it stands, when the shell cannot go on and cannot hand
  // over a job batch either; nothing more of the batch file runs. Returns when there is no
  // session to end.
  void EndSession();
  // Puts a sign-on, sign-off or refused code on the machine's audit trail (the system log and
  // the job log); a failure there never stops the shell.
  void RecordSignEvent(const pc::SignEvent& event);
  // Whether the host has a file of that name ("C:\UTIL\UPTIME.EXE") where DOS sees none, as a
  // symbolic link that leads off its drive: a search finds no file there all the same.
  bool HidesFile(std::string_view path) const;
  // The drives, for the file operations of DosFile.
  pc::Drives& drives() const;

 private:
  pc::Machine& machine_;
};

}  // namespace dos
