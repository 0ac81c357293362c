#include "hardware/drive_file_modes.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "base/unique_fd.hpp"
#include "base/write_all.hpp"

// Each mode is set after the umask has had its say. A file system without Unix modes (a FAT
// medium) may refuse the change; what it has made stays all the same.

namespace pc {

int OpenDriveFile(const std::filesystem::path& file, int flags) {
  if ((flags & O_CREAT) == 0) return ::open(file.c_str(), flags);
  // Made here only if the exclusive open makes it: a file that is there keeps its mode.
  int fd = ::open(file.c_str(), flags | O_EXCL, kDriveFileMode);
  if (fd >= 0) {
    (void)::fchmod(fd, kDriveFileMode);
    return fd;
  }
  if (errno != EEXIST || (flags & O_EXCL) != 0) return -1;
  fd = ::open(file.c_str(), flags & ~O_CREAT);
  if (fd >= 0 || errno != ENOENT) return fd;
  // Gone again at once, or a symbolic link to nothing: open as asked.
  return ::open(file.c_str(), flags, kDriveFileMode);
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
