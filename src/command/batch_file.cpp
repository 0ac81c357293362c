#include "command/batch_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>

#include "base/unique_fd.hpp"
#include "hardware/change_time.hpp"

namespace command {
namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::string_view kCrOrEnd("\r\x1A", 2);
constexpr std::string_view kAnyLineEnd("\r\n\x1A", 3);

// One version of a file's text: a rewrite changes its size, times or inode. A rewrite in place
// in the same tick of the clock as the version was taken may leave all of them as they were:
// such a version is not settled, and nothing found in it is kept.
struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = -1;
  timespec modified{};
  timespec changed{};
  bool settled = true;

  bool operator==(const FileVersion& other) const {
    auto same = [](const timespec& a, const timespec& b) {
      return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size &&
           same(modified, other.modified) && same(changed, other.changed);
  }
};

// An open file, closed again when the line has been read.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (!fd_.valid()) throw std::system_error(errno, std::generic_category(), file.string());
  }

  FileVersion Version() const {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);  // the clock file times are stamped with
    struct stat status {};
    if (::fstat(fd_.get(), &status) != 0)
      throw std::system_error(errno, std::generic_category(), "reading a batch file");
    return {status.st_dev,  status.st_ino,  status.st_size,
            status.st_mtim, status.st_ctim, pc::ChangeTimeVouches(status.st_ctim, now)};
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

// Where the next CR or Ctrl+Z lies after a LF: it decides whether that LF ends the line. In a
// file edited on Linux there is none up to the end, and searching the rest afresh for every
// line would read the file once per line. So the last search is kept, for the file's version
// it was made on.
struct SearchedRest {
  FileVersion version;
  CrSearch found;

  bool Covers(const FileVersion& v, std::uint64_t at) const {
    return version.settled && version == v && found.from <= at && at < found.nextCrOrEnd;
  }
};

// A batch file's text as read whole at one moment, served as the file would serve it. Its
// version never changes.
class TextSource {
 public:
  explicit TextSource(const std::string& text) : text_(text) {}

  FileVersion Version() const { return {}; }

  std::size_t ReadAt(std::string& into, std::uint64_t offset, std::size_t count) const {
    if (offset >= text_.size()) return 0;
    std::size_t n = std::min<std::size_t>(count, text_.size() - offset);
    into.append(text_, offset, n);
    return n;
  }

 private:
  const std::string& text_;
};

// Reads on from `offset` until one of `ends` has been read, or the file ends. Only the new
// bytes are searched and the reads grow, so the time taken is in proportion to the bytes.
template <class Source>
std::string ReadUpTo(Source& file, std::uint64_t offset, std::string bytes, std::string_view ends) {
  constexpr std::size_t kFirstChunk = 512;
  constexpr std::size_t kLargestChunk = 1 << 20;
  std::size_t searchedUpTo = 0;
  for (std::size_t chunk = kFirstChunk;; chunk = std::min(chunk * 2, kLargestChunk)) {
    if (bytes.find_first_of(ends, searchedUpTo) != std::string::npos) break;
    searchedUpTo = bytes.size();
    if (file.ReadAt(bytes, offset + bytes.size(), chunk) == 0) break;
  }
  return bytes;
}

// Whether a CR comes after the LF at `at` before Ctrl+Z or the end of the file.
template <class Source>
bool CrFollows(Source& file, std::uint64_t at, SearchedRest& last) {
  FileVersion version = file.Version();
  if (!last.Covers(version, at)) {
    std::string rest = ReadUpTo(file, at, {}, kCrOrEnd);
    std::size_t found = rest.find_first_of(kCrOrEnd);
    if (found == std::string::npos)
      last = {version, {at, at + rest.size(), false}};
    else
      last = {version, {at, at + found, rest[found] == '\r'}};
  }
  return last.found.isCr;
}

template <class Source>
BatchLine LineEndingAt(const std::string& bytes, std::uint64_t offset, std::size_t end,
                       Source& file) {
  std::string text = bytes.substr(0, end);
  if (end == bytes.size()) return {text, offset + end};
  // The line before Ctrl+Z is the last: the next read starts at Ctrl+Z and finds the end.
  if (bytes[end] == kEndOfFile) return {text, offset + end};
  std::uint64_t next = offset + end + 1;
  if (bytes[end] == '\r') {
    // The LF after the CR may lie beyond what was read.
    std::string after;
    if (end + 1 < bytes.size() ? bytes[end + 1] == '\n'
                               : file.ReadAt(after, next, 1) == 1 && after[0] == '\n')
      ++next;
  }
  return {text, next};
}

template <class Source>
std::optional<BatchLine> LineAt(Source& file, std::uint64_t offset, SearchedRest& searched) {
  std::string bytes = ReadUpTo(file, offset, {}, kAnyLineEnd);
  if (bytes.empty() || bytes.front() == kEndOfFile) return std::nullopt;
  std::size_t end = bytes.find_first_of(kAnyLineEnd);
  // A LF is text where a CR follows before the file ends.
  if (end != std::string::npos && bytes[end] == '\n' && CrFollows(file, offset + end, searched)) {
    bytes = ReadUpTo(file, offset, std::move(bytes), kCrOrEnd);
    end = bytes.find_first_of(kCrOrEnd);
  }
  return LineEndingAt(bytes, offset, std::min(end, bytes.size()), file);
}

}  // namespace

std::optional<BatchLine> ReadBatchLine(const std::filesystem::path& path, std::uint64_t offset) {
  // The processor reads one batch file at a time: its last search serves the next line.
  static SearchedRest searched;
  ReadOnlyFile file(path);
  return LineAt(file, offset, searched);
}

BatchSnapshot::BatchSnapshot(const std::filesystem::path& file) {
  constexpr std::size_t kReadSize = 1 << 16;
  ReadOnlyFile source(file);
  while (source.ReadAt(text_, text_.size(), kReadSize) != 0) {
  }
}

std::optional<BatchLine> BatchSnapshot::Line(std::uint64_t offset) {
  TextSource source(text_);
  SearchedRest searched{source.Version(), search_};
  std::optional<BatchLine> line = LineAt(source, offset, searched);
  search_ = searched.found;
  return line;
}

}  // namespace command
