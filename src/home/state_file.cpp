/*
 * Opens or creates a file of a fixed size and maps it into memory for reading and writing. Open
 * and OpenOrCreate differ only in how they get the descriptor; both end in Map, which checks the
 * size and closes the descriptor. The resulting object owns the mapping alone, hands it on when
 * moved and unmaps it when destroyed.
 */
#include "home/state_file.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace pc {
namespace {

const char kHowToCreate[] =
    "create a machine home with 'kipa init --default DIR' and point DARO_HOME at it";

}  // namespace

std::string WrongSizeMessage(const std::filesystem::path& path, std::uintmax_t actual,
                             std::size_t expected) {
  return path.string() + " is " + std::to_string(actual) + " bytes, not " +
         std::to_string(expected) +
         ": it is not a state file of this version; move it away and run 'kipa init' again";
}

StateFile StateFile::Open(const std::filesystem::path& path, std::size_t size) {
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  if (!fd.valid()) {
    throw MachineHomeError(path.string() + ": " + std::strerror(errno) + "; " + kHowToCreate);
  }
  return Map(path, std::move(fd), size);
}

StateFile StateFile::OpenOrCreate(const std::filesystem::path& path, std::size_t size) {
  // O_EXCL tells a file made here from one that was there before: only the new one is resized, and
  // EEXIST leads to Open, which leaves the contents alone.
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (fd.valid()) {
    // 0600 whatever the umask: the state is the owner's to read and write.
    if (::fchmod(fd.get(), 0600) != 0 || ::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) {
      // Saved because Close and unlink may overwrite errno before the message is built.
      int error = errno;
      fd.Close();
      ::unlink(path.c_str());
      throw MachineHomeError(path.string() + ": " + std::strerror(error));
    }
    return Map(path, std::move(fd), size);
  }
  if (errno != EEXIST) {
    throw MachineHomeError(path.string() + ": " + std::strerror(errno) + "; " + kHowToCreate);
  }
  return Open(path, size);
}

StateFile StateFile::Map(const std::filesystem::path& path, UniqueFd fd, std::size_t size) {
  struct stat info {};
  // The size must match exactly: touching a mapped page that lies wholly past the end of a shorter
  // file raises SIGBUS.
  if (::fstat(fd.get(), &info) != 0 || static_cast<std::size_t>(info.st_size) != size) {
    throw MachineHomeError(WrongSizeMessage(path, static_cast<std::uintmax_t>(info.st_size), size));
  }
  void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd.get(), 0);
  // Taken before Close can change it; it means something only when mmap failed.
  int error = errno;
  fd.Close();  // the mapping keeps the file
  if (data == MAP_FAILED) throw MachineHomeError(path.string() + ": " + std::strerror(error));
  return StateFile(path, static_cast<std::uint8_t*>(data), size);
}

StateFile::StateFile(StateFile&& other) noexcept
    : path_(std::move(other.path_)), data_(other.data_), size_(other.size_) {
  // The null pointer keeps the moved-from object's destructor from unmapping what this one now
  // owns.
  other.data_ = nullptr;
  other.size_ = 0;
}

StateFile& StateFile::operator=(StateFile&& other) noexcept {
  if (this != &other) {
    // The old mapping goes first, while size_ still holds its length.
    if (data_ != nullptr) ::munmap(data_, size_);
    path_ = std::move(other.path_);
    data_ = other.data_;
    size_ = other.size_;
    other.data_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

StateFile::~StateFile() {
  if (data_ != nullptr) ::munmap(data_, size_);
}

}  // namespace pc
