#include "hardware/drive_file_modes.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "base/unique_fd.hpp"
#include "base/write_all.hpp"

// Each mode is set after the umask has had its say. A file system without Unix modes (a FAT
// medium) may refuse the change; what it has made stays all the same.

namespace pc {
namespace {

constexpr mode_t kExecuteBits = S_IXUSR | S_IXGRP | S_IXOTH;

bool OpensToWrite(int flags) {
  return (flags & O_ACCMODE) == O_WRONLY || (flags & O_TRUNC) != 0;
}

// The descriptor `fd`, its execute bits gone when `flags` write it.
int Opened(int fd, int flags) {
  if (fd >= 0 && OpensToWrite(flags)) DropExecuteBits(fd);
  return fd;
}

}  // namespace

void DropExecuteBits(int fd) {
  struct stat info {};
  // A device or FIFO's node is the host's, not a file of the drive.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & kExecuteBits) == 0)
    return;
  (void)::fchmod(fd, info.st_mode & 07777 & ~kExecuteBits);
}

int OpenDriveFile(const std::filesystem::path& file, int flags) {
  if ((flags & O_CREAT) == 0) return Opened(::open(file.c_str(), flags), flags);
  // Made here only if the exclusive open makes it: a file that is there keeps its mode (but for
  // the execute bits).
  int fd = ::open(file.c_str(), flags | O_EXCL, kDriveFileMode);
  if (fd >= 0) {
    (void)::fchmod(fd, kDriveFileMode);
    return fd;
  }
  if (errno != EEXIST || (flags & O_EXCL) != 0) return -1;
  fd = ::open(file.c_str(), flags & ~O_CREAT);
  if (fd >= 0 || errno != ENOENT) return Opened(fd, flags);
  // Gone again at once, or a symbolic link to nothing: open as asked.
  return Opened(::open(file.c_str(), flags, kDriveFileMode), flags);
}

bool WriteDriveFile(const std::filesystem::path& file, std::string_view bytes) {
  UniqueFd fd(OpenDriveFile(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC));
  if (!fd.valid() || !WriteAll(fd.get(), bytes)) return false;
  return fd.Close() == 0;
}

int MakeDriveFolder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), kDriveFolderMode) != 0) return -1;
  (void)::chmod(folder.c_str(), kDriveFolderMode);
  return 0;
}

}  // namespace pc
