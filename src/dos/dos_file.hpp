#pragma once
// A file on an emulated drive, opened as DOS opens "B:PAY.MNU": by drive and name in the
// drive's current directory (or by a path on the drive). It is read and written at byte
// offsets, one positioned call each, and closed when the object goes. Every failure is a
// RunError with the number the error trap reports: 53 not found, 61 disk full, 62 input past
// end of file, 68 a device's name (CON, NUL, PRN, ...), 70 write-protected, 71 not ready, 72 any
// other device error.
//
// Several machines may share a drive's directory (stations on one set of menus), so reads and
// writes hold an advisory record lock (fcntl, which network file systems keep too) on the bytes
// they touch, and a file removed by another program since it was opened is 53 for a writer,
// never written into or made again. Where a file system keeps no locks, files go unlocked.
//
// A file made has mode 0644, and a file written loses its execute bits: nothing DOS writes is a
// program the host would run (drive_file_modes.hpp).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/unique_fd.hpp"
#include "dos/dos_services.hpp"

namespace dos {

constexpr int kInputPastEndOfFile = 62;

class DosFile {
 public:
  enum class Mode {
    kOpenExisting,   // a missing file is 53
    kOpenOrCreate,   // a missing file is created empty
    kCreateEmpty,    // created, or emptied when it exists
    kOpenToRewrite,  // as kOpenOrCreate, but a read-only file is 5, as for kCreateEmpty
  };

  // `name` is "B:PAY.MNU", "PAY.MNU" (the current drive) or a path such as "C:\QUEUE\JOBQ.BAT".
  DosFile(DosServices& dos, std::string_view name, Mode mode);
  // The same on the drives alone, for the programs beside the shell.
  DosFile(pc::Drives& drives, std::string_view name, Mode mode);
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Fills `bytes` from `offset`; fewer bytes before the end of the file is 62.
  void ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const;
  // Writes all of `bytes` at `offset` in one positioned write, whole or not at all: a write that
  // fails partway (disk full) puts the old bytes back. A gap behind the old end reads as zeros.
  void WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes);
  // Makes the file end at `size`: what lay behind is gone.
  void CutAt(std::uint64_t size);
  // Waits until no other program holds a lock on any part of the file and then holds all of
  // it, until the object goes: no one else reads or writes it meanwhile.
  void LockWhole();
  // Removes the file from its directory, under the whole file's lock: a writer waiting for the
  // lock then finds it gone. 53 when another program has removed or replaced it first.
  void Remove();
  std::uint64_t Size() const;

  int drive() const { return drive_; }

 private:
  [[noreturn]] void Fail(int errnoValue) const;
  void ReadUnlocked(std::uint64_t offset, std::span<std::uint8_t> bytes) const;
  // A file opened for reading only (a protected medium) is opened again for writing once the
  // protection has gone, so that a retry from the error trap can succeed. A file written loses
  // its execute bits.
  void EnsureWritable();
  // Writes `old` back at `offset` and cuts the file to `oldSize` again, after a failed write.
  void PutBack(std::uint64_t offset, std::span<const std::uint8_t> old, std::uint64_t oldSize);
  // 53 unless the open file is still the one its name names: not removed, nor replaced.
  void CheckStillThere() const;

  pc::Drives& drives_;
  int drive_ = 0;
  std::filesystem::path hostPath_;
  pc::UniqueFd fd_;
  bool writable_ = false;
  bool lockedWhole_ = false;
  bool executeBitsDropped_ = false;
};

// How a file of the new name is replaced. A rename over it makes ext4 write the new file out
// to the disk at once, and the caller wait for that, so that a crash of the host right after
// finds the new text. An exchange of the two, the old one then removed, does not wait; after
// such a crash the new file may be found empty, so it suits a file that is written afresh
// before it is needed again (at a session's start).
enum class Replacement { kRenameOver, kExchange };

// Gives the file `from` the name `to` (both "C:\QUEUE\JOBQ.$$$" or relative to the drive's
// current directory, on one drive), replacing a file of that name in one step: a reader opening
// `to` finds the old file or the new one. Failures as DosFile's; two drives are 5.
void RenameFile(pc::Drives& drives, std::string_view from, std::string_view to,
                Replacement replacement = Replacement::kRenameOver);

}  // namespace dos
