/*
 * Takes a flock on messages.lock and not on messages.toml itself, which each save replaces by
 * rename, leaving a lock on the old file.
 */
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

StoreLock::StoreLock(const std::filesystem::path& home, Access access) {
  std::filesystem::path file = home / "messages.lock";
  fd_.Reset(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
  if (!fd_.valid()) CannotLock(file);
  int result;
  // A signal caught during the wait ends flock with EINTR; the request is then made again.
  do {
    result = ::flock(fd_.get(), access == Access::kAlone ? LOCK_EX : LOCK_SH);
  } while (result != 0 && errno == EINTR);
  if (result != 0) CannotLock(file);  // the descriptor closes as the constructor fails
}

}  // namespace telo
