#include "dos/dos_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <vector>

#include "dos/drive_failure.hpp"
#include "hardware/drive_file_modes.hpp"

namespace dos {
namespace {

// "B:NAME" is drive 2; a name without a drive is on the current drive (0).
int DriveOf(std::string_view& name) {
  if (name.size() < 2 || name[1] != ':') return 0;
  int letter = std::toupper(static_cast<unsigned char>(name[0]));
  name.remove_prefix(2);
  return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : -1;
}

// The drive a name is on, taken off the front of the name.
int DriveOfName(const pc::Drives& drives, std::string_view& name) {
  int drive = DriveOf(name);
  if (drive < 0) throw RunError(kIllegalFunctionCall, "bad drive in file name");
  return drive == 0 ? drives.CurrentDrive() : drive;
}

int OpenHost(const std::filesystem::path& path, int flags) {
  int fd;
  do {
    fd = pc::OpenDriveFile(path, flags | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

constexpr int kFileNotFound = 53;
constexpr int kDeviceUnavailable = 68;

// The shell's files are files on a drive: a name that means a device (CON, NUL, PRN, ...)
// reaches no file, and none of that name is made.
void RefuseDevice(const pc::Drives& drives, int drive, std::string_view name) {
  if (auto device = drives.DeviceAt(drive, name)) {
    throw RunError(kDeviceUnavailable, device->name + " is a device, not a file");
  }
}

// Waits for an advisory lock of `type` (F_RDLCK, F_WRLCK, F_UNLCK) on `length` bytes from
// `offset` (0: to the end, however long). A lock of the open file, not of the process, where
// the kernel has them, so closing another descriptor of the file cannot drop it. Returns
// false where the file system keeps no locks; the file then goes unlocked.
bool Lock(int fd, short type, std::uint64_t offset, std::uint64_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  lock.l_len = static_cast<off_t>(length);
  for (int command : {F_OFD_SETLKW, F_SETLKW}) {
    int result;
    do {
      result = ::fcntl(fd, command, &lock);
    } while (result < 0 && errno == EINTR);
    if (result == 0) return true;
    if (errno != EINVAL) return false;  // ENOLCK, EOPNOTSUPP: no locks here
  }
  return false;
}

// Holds a lock on a range of a file for one read or write.
class RangeLock {
 public:
  RangeLock(int fd, short type, std::uint64_t offset, std::uint64_t length)
      : fd_(fd), offset_(offset), length_(length), held_(Lock(fd, type, offset, length)) {}
  ~RangeLock() {
    if (held_) Lock(fd_, F_UNLCK, offset_, length_);
  }
  RangeLock(const RangeLock&) = delete;
  RangeLock& operator=(const RangeLock&) = delete;

 private:
  int fd_;
  std::uint64_t offset_, length_;
  bool held_;
};

}  // namespace

DosFile::DosFile(DosServices& dos, std::string_view name, Mode mode)
    : DosFile(dos.drives(), name, mode) {}

DosFile::DosFile(pc::Drives& drives, std::string_view name, Mode mode) : drives_(drives) {
  drive_ = DriveOfName(drives_, name);
  RefuseDevice(drives_, drive_, name);
  auto existing = drives_.ResolveFile(drive_, name);
  bool missing = !existing && existing.error() == pc::DriveError::Dos(pc::kFileNotFound);
  if (!existing && !(missing && mode != Mode::kOpenExisting))
    throw FailureOf(existing.error(), drives_, drive_);
  if (existing && mode == Mode::kOpenToRewrite) {
    if (auto writable = drives_.ResolveNewFile(drive_, name); !writable)
      throw FailureOf(writable.error(), drives_, drive_);
  }
  if (existing && mode != Mode::kCreateEmpty) {
    hostPath_ = *existing;
    fd_.Reset(OpenHost(hostPath_, O_RDWR));
    writable_ = fd_.valid();
    // A protected medium or file can still be read.
    if (!fd_.valid() && (errno == EACCES || errno == EPERM || errno == EROFS)) {
      fd_.Reset(OpenHost(hostPath_, O_RDONLY));
    }
    if (!fd_.valid()) Fail(errno);
    return;
  }
  auto created = drives_.ResolveNewFile(drive_, name);
  if (!created) throw FailureOf(created.error(), drives_, drive_);
  hostPath_ = *created;
  fd_.Reset(OpenHost(hostPath_, O_RDWR | O_CREAT | O_TRUNC));
  if (!fd_.valid()) Fail(errno);
  writable_ = true;
}

DosFile::~DosFile() = default;

void DosFile::Fail(int errnoValue) const {
  throw FailureOf(drives_.FileError(drive_, errnoValue), drives_, drive_);
}

void DosFile::ReadAt(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
  // Under the whole file's lock a range lock would only weaken it.
  std::optional<RangeLock> lock;
  if (!lockedWhole_) lock.emplace(fd_.get(), F_RDLCK, offset, bytes.size());
  ReadUnlocked(offset, bytes);
}

void DosFile::ReadUnlocked(std::uint64_t offset, std::span<std::uint8_t> bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pread(fd_.get(), bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno);
    if (n == 0) throw RunError(kInputPastEndOfFile);
    done += static_cast<std::size_t>(n);
  }
}

void DosFile::EnsureWritable() {
  if (auto protection = drives_.CheckWritable(drive_))
    throw FailureOf(*protection, drives_, drive_);
  if (!writable_) {
    int fd = OpenHost(hostPath_, O_RDWR);
    if (fd < 0) Fail(errno);
    fd_.Reset(fd);
    writable_ = true;
  }
  // Opened to be read too, a program on the drive stays one until DOS writes into it.
  if (!executeBitsDropped_) pc::DropExecuteBits(fd_.get());
  executeBitsDropped_ = true;
}

void DosFile::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  EnsureWritable();
  std::optional<RangeLock> lock;
  if (!lockedWhole_) lock.emplace(fd_.get(), F_WRLCK, offset, bytes.size());
  CheckStillThere();
  // What the bytes replace, to be put back should the write stop partway.
  std::uint64_t oldSize = Size();
  std::vector<std::uint8_t> old(offset < oldSize ? std::min(bytes.size(), oldSize - offset) : 0);
  ReadUnlocked(offset, old);  // a read lock of its own would give up the write lock
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int why = n < 0 ? errno : ENOSPC;
      if (done > 0) PutBack(offset, old, oldSize);
      Fail(why);
    }
    done += static_cast<std::size_t>(n);
  }
}

void DosFile::CutAt(std::uint64_t size) {
  EnsureWritable();
  std::optional<RangeLock> lock;
  if (!lockedWhole_) lock.emplace(fd_.get(), F_WRLCK, size, 0);
  CheckStillThere();
  if (::ftruncate(fd_.get(), static_cast<off_t>(size)) != 0) Fail(errno);
}

void DosFile::PutBack(std::uint64_t offset, std::span<const std::uint8_t> old,
                      std::uint64_t oldSize) {
  // Best effort: the write's own failure is the one reported.
  for (std::size_t done = 0; done < old.size();) {
    ssize_t n = ::pwrite(fd_.get(), old.data() + done, old.size() - done,
                         static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (Size() > oldSize) (void)::ftruncate(fd_.get(), static_cast<off_t>(oldSize));
}

void DosFile::CheckStillThere() const {
  struct stat opened {};
  struct stat named {};
  if (::fstat(fd_.get(), &opened) != 0) Fail(errno);
  bool there = opened.st_nlink > 0 && ::stat(hostPath_.c_str(), &named) == 0 &&
               named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
  if (!there) throw RunError(kFileNotFound, "the file was removed by another program");
}

void DosFile::LockWhole() {
  lockedWhole_ = Lock(fd_.get(), writable_ ? F_WRLCK : F_RDLCK, 0, 0);
}

void DosFile::Remove() {
  if (auto protection = drives_.CheckWritable(drive_))
    throw FailureOf(*protection, drives_, drive_);
  CheckStillThere();
  if (::unlink(hostPath_.c_str()) != 0) Fail(errno);
}

std::uint64_t DosFile::Size() const {
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) Fail(errno);
  return static_cast<std::uint64_t>(info.st_size);
}

namespace {

// The host file `source` in the place of `target`, as `replacement` says; errno's value when it
// fails, else 0. An exchange needs a file there and a file system that can exchange: without
// either it is a rename.
int PutInPlace(const std::filesystem::path& source, const std::filesystem::path& target,
               Replacement replacement) {
  if (replacement == Replacement::kExchange && source != target) {
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
      // The old file, now under the new one's first name; one left by a crash here is
      // overwritten by the next replacement.
      (void)::unlink(source.c_str());
      return 0;
    }
    if (errno != ENOENT && errno != EINVAL && errno != ENOSYS) return errno;
  }
  return ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

void RenameFile(pc::Drives& drives, std::string_view from, std::string_view to,
                Replacement replacement) {
  int drive = DriveOfName(drives, from);
  if (DriveOfName(drives, to) != drive)
    throw RunError(kIllegalFunctionCall, "rename across drives");
  RefuseDevice(drives, drive, from);
  RefuseDevice(drives, drive, to);
  auto source = drives.ResolveFile(drive, from);
  if (!source) throw FailureOf(source.error(), drives, drive);
  auto target = drives.ResolveNewFile(drive, to);
  if (!target) throw FailureOf(target.error(), drives, drive);
  if (int error = PutInPlace(*source, *target, replacement); error != 0) {
    throw FailureOf(drives.FileError(drive, error), drives, drive);
  }
}

}  // namespace dos
