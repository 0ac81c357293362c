#include "home/private_file.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "base/unique_fd.hpp"
#include "base/write_all.hpp"

namespace pc {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void FailWithErrno(const fs::path& path) {
  throw std::system_error(errno, std::generic_category(), path.string());
}

}  // namespace

void MakePrivateFolder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) FailWithErrno(folder);
}

// No fsync: a record must survive its writer's crash, which the rename alone ensures; after a
// crash of the whole host a record may be lost or empty, and a reader skips a damaged one.
fs::path WriteTemporaryFile(const fs::path& folder, std::string_view bytes) {
  std::string name = (folder / kTemporaryPrefix).string() + "XXXXXX";
  UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));  // mode 0600
  if (!fd.valid()) FailWithErrno(folder);
  if (!WriteAll(fd.get(), bytes) || fd.Close() != 0) {
    int error = errno;
    ::unlink(name.c_str());
    throw std::system_error(error, std::generic_category(), name);
  }
  return name;
}

void ReplacePrivateFile(const fs::path& file, std::string_view bytes) {
  fs::path fresh = WriteTemporaryFile(file.parent_path(), bytes);
  if (std::rename(fresh.c_str(), file.c_str()) != 0) {
    int error = errno;
    ::unlink(fresh.c_str());
    throw std::system_error(error, std::generic_category(), file.string());
  }
}

void RemoveStaleTemporaryFiles(const fs::path& folder, std::chrono::seconds age) {
  std::error_code error;
  auto oldest = fs::file_time_type::clock::now() - age;
  for (fs::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) {
    if (!at->path().filename().string().starts_with(kTemporaryPrefix)) continue;
    std::error_code ignored;
    auto written = at->last_write_time(ignored);
    if (!ignored && written < oldest) fs::remove(at->path(), ignored);
  }
}

}  // namespace pc
