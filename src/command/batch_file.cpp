#include "command/batch_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "pc/unique_fd.hpp"

namespace command {
namespace {

constexpr char kEndOfFile = 0x1A;

// An open file, closed again when the line has been read.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (!fd_.valid()) throw std::system_error(errno, std::generic_category(), file.string());
  }

  // Appends up to `count` bytes from `offset`; returns how many there were.
  std::size_t ReadAt(std::string& into, std::uint64_t offset, std::size_t count) {
    std::size_t old = into.size();
    into.resize(old + count);
    ssize_t n;
    do {
      n = ::pread(fd_.get(), into.data() + old, count, static_cast<off_t>(offset));
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw std::system_error(errno, std::generic_category(), "reading a batch file");
    into.resize(old + static_cast<std::size_t>(n));
    return static_cast<std::size_t>(n);
  }

 private:
  pc::UniqueFd fd_;
};

// Reads on from `offset` until a CR or Ctrl+Z has been read, or the file ends.
std::string ReadUpToLineEnd(ReadOnlyFile& file, std::uint64_t offset) {
  constexpr std::size_t kChunk = 512;
  std::string bytes;
  while (bytes.find_first_of(std::string_view("\r\x1A", 2)) == std::string::npos) {
    if (file.ReadAt(bytes, offset + bytes.size(), kChunk) == 0) break;
  }
  return bytes;
}

}  // namespace

std::optional<BatchLine> ReadBatchLine(const std::filesystem::path& path, std::uint64_t offset) {
  ReadOnlyFile file(path);
  std::string bytes = ReadUpToLineEnd(file, offset);
  if (bytes.empty() || bytes.front() == kEndOfFile) return std::nullopt;
  bool hasCr = bytes.find('\r') != std::string::npos;
  std::size_t end = bytes.find_first_of(hasCr ? std::string_view("\r\x1A", 2) : "\n\x1A");
  if (end == std::string::npos) return BatchLine{bytes, offset + bytes.size()};
  // The line before Ctrl+Z is the last: the next read starts at Ctrl+Z and finds the end.
  if (bytes[end] == kEndOfFile) return BatchLine{bytes.substr(0, end), offset + end};
  std::size_t next = end + 1;
  if (bytes[end] == '\r') {
    // The LF after the CR may lie beyond what was read.
    if (next == bytes.size()) file.ReadAt(bytes, offset + next, 1);
    if (next < bytes.size() && bytes[next] == '\n') ++next;
  }
  return BatchLine{bytes.substr(0, end), offset + next};
}

}  // namespace command
