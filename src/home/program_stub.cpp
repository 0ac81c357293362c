#include "home/program_stub.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "base/unique_fd.hpp"

namespace pc {
namespace {

constexpr std::string_view kStubWord = "daro-program ";
constexpr std::array<std::string_view, 4> kPrograms = {"daro", "daro-command", "kipa", "telo"};
// Enough for the longest first line a stub can have.
constexpr std::size_t kFirstBytes = 64;

// The first bytes of a regular file. Opened without blocking: a FIFO or device on a drive is
// never a stub and must not hold up the start of a program.
std::string FirstBytes(const std::filesystem::path& file) {
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
  std::string bytes(kFirstBytes, '\0');
  ssize_t got = ::read(fd.get(), bytes.data(), bytes.size());
  bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return bytes;
}

}  // namespace

std::string ProgramStubText(std::string_view program) {
  return std::string(kStubWord) + std::string(program) + "\n";
}

std::optional<std::string> StubbedProgram(const std::filesystem::path& file) {
  std::string bytes = FirstBytes(file);
  if (!bytes.starts_with(kStubWord)) return std::nullopt;
  std::string_view line = std::string_view(bytes).substr(kStubWord.size());
  std::size_t end = line.find('\n');
  if (end == std::string_view::npos) return std::nullopt;  // longer than any stub's line
  line = line.substr(0, end);
  if (line.ends_with('\r')) line.remove_suffix(1);  // a stub edited on DOS
  if (std::ranges::find(kPrograms, line) == kPrograms.end()) return std::nullopt;
  return std::string(line);
}

std::filesystem::path OwnProgramDirectory() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::filesystem::path ExecutableFor(const std::filesystem::path& file) {
  std::optional<std::string> program = StubbedProgram(file);
  return program ? OwnProgramDirectory() / *program : file;
}

}  // namespace pc
