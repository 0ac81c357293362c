#include "telo/store_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "telo/store_file.hpp"

namespace telo {
namespace {

[[noreturn]] void CannotLock(const std::filesystem::path& file) {
  throw StoreFileError("cannot lock " + file.string() + ": " + std::strerror(errno));
}

}  // namespace

StoreLock::StoreLock(const std::filesystem::path& home) {
  std::filesystem::path file = home / "messages.lock";
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) CannotLock(file);
  int result;
  do {
    result = ::flock(fd_, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    int error = errno;
    ::close(fd_);
    errno = error;
    CannotLock(file);
  }
}

StoreLock::~StoreLock() {
  ::close(fd_);
}

}  // namespace telo
