/*
 * Cuts the redirection signs and their names out of a command line, opens what they name, and then
 * acts as the console of the command. Parsing touches no drive; opening takes the input first and
 * the output second, and gives no object when either fails. While the object lives, reads and
 * writes go to the opened descriptors, or to the base console where there is none. Finish must
 * follow the last write, for only there are write errors reported and incomplete files undone.
 */
#include "command/redirection.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "base/write_all.hpp"
#include "command/command_line.hpp"
#include "command/command_words.hpp"
#include "command/critical_error.hpp"
#include "command/drive_messages.hpp"
#include "hardware/drive_file_modes.hpp"

namespace command {
namespace {

// A further sign ends a name as a blank does, so "SORT <A>B" reads from A and writes to B.
bool EndsFileName(char c) {
  return IsBlank(c) || c == '<' || c == '>' || c == '|';
}

// Takes the file name that follows a redirection sign at `at` out of `line`.
std::string TakeFileName(std::string& line, std::size_t at) {
  std::size_t start = at;
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !EndsFileName(line[end])) ++end;
  std::string name = line.substr(start, end - start);
  // The blanks before the name go with it, so `at` now stands on the character behind the name and
  // the caller's scan goes on from there.
  line.erase(at, end - at);
  return name;
}

// -1 and `failure` set when the input cannot be opened; -2 for the console (nothing
// redirected). Reading a printer gives nothing; a serial port is not ready.
int OpenInputDevice(const pc::DosDevice& device, Console& console, std::string& failure) {
  if (device.kind == pc::DeviceKind::kConsole) return -2;
  // The kind of the device never changes, so an answer other than Abort or Ignore puts the
  // question again.
  while (device.kind == pc::DeviceKind::kSerial) {
    CriticalAnswer answer = AskCriticalError(console, DeviceFailure(device, false));
    if (answer == CriticalAnswer::kAbort) {
      failure.clear();
      return -1;
    }
    if (answer == CriticalAnswer::kIgnore) break;
  }
  // After Ignore, and for the other devices, the command finds the end of its input at once.
  return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

int OpenInput(const pc::Drives& drives, const std::string& name, Console& console,
              std::string& failure) {
  if (auto device = drives.DeviceAt(name)) return OpenInputDevice(*device, console, failure);
  DrivePath place = SplitDrive(name, drives.CurrentDrive());
  auto host = drives.ResolveFile(place.drive, place.path);
  int fd = host && !name.empty() ? ::open(host->c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) failure = "File not found";
  return fd;
}

std::optional<std::uint64_t> SizeOf(const std::filesystem::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

}  // namespace

Redirection ParseRedirection(std::string_view text) {
  Redirection parsed;
  std::string line(text);
  std::size_t at = 0;
  while ((at = line.find_first_of("<>|", at)) != std::string::npos) {
    char sign = line[at];
    if (sign == '|') {
      parsed.pipe = true;
      line.erase(at, 1);
    } else if (sign == '<') {
      line.erase(at, 1);
      parsed.input = TakeFileName(line, at);
    } else {
      bool append = at + 1 < line.size() && line[at + 1] == '>';
      line.erase(at, append ? 2 : 1);
      parsed.output = TakeFileName(line, at);
      parsed.append = append;
    }
  }
  parsed.command = std::move(line);
  return parsed;
}

auto OpenedRedirection::OpenOutputFile(const pc::Drives& drives, const std::string& name,
                                       bool append) -> std::optional<OutputFile> {
  DrivePath place = SplitDrive(name, drives.CurrentDrive());
  auto host = drives.ResolveNewFile(place.drive, place.path);
  if (!host || name.empty()) return std::nullopt;
  // The size is taken before the open, which may create or empty the file; afterwards a new file
  // could not be told from an old one.
  OutputFile file{pc::UniqueFd(), *host, place.drive, SizeOf(*host), append, 0};
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  file.fd.Reset(pc::OpenDriveFile(*host, flags));
  if (!file.fd.valid()) return std::nullopt;
  return file;
}

std::unique_ptr<OpenedRedirection> OpenedRedirection::Open(const Redirection& redirection,
                                                           const pc::Drives& drives,
                                                           const std::function<Printer()>& printer,
                                                           Console& base, std::string& failure) {
  // The input comes first, so that a missing input file neither creates nor empties the output
  // file.
  int input = redirection.input ? OpenInput(drives, *redirection.input, base, failure) : -2;
  if (input == -1) return nullptr;
  // From here the object owns the input descriptor, and each failing return below closes it
  // through the destructor. The -2 for the console becomes -1, the value that stands for no
  // redirection.
  std::unique_ptr<OpenedRedirection> opened(
      new OpenedRedirection(base, drives, std::max(input, -1)));
  if (!redirection.output) return opened;
  const std::string& name = *redirection.output;
  if (auto device = drives.DeviceAt(name)) {
    opened->device_ = DeviceOutput::Open(*device, printer(), base);
    if (!opened->device_) failure.clear();
    return opened->device_ ? std::move(opened) : nullptr;
  }
  opened->file_ = OpenOutputFile(drives, name, redirection.append);
  if (!opened->file_) failure = "File creation error";
  return opened->file_ ? std::move(opened) : nullptr;
}

OpenedRedirection::OpenedRedirection(Console& base, const pc::Drives& drives, int inputFd)
    : base_(base), drives_(drives), inputFd_(inputFd), input_(inputFd, -1) {}

OpenedRedirection::~OpenedRedirection() {
  if (inputFd_ >= 0) ::close(inputFd_);
}

int OpenedRedirection::outputFd() const {
  if (file_) return file_->fd.get();
  return device_ ? device_->fd() : -1;
}

void OpenedRedirection::Write(std::string_view text) {
  int fd = outputFd();
  if (fd < 0) {
    // Without a redirected output, or with a device that has no descriptor, the text goes to the
    // base console.
    base_.Write(text);
  } else if (!pc::WriteAll(fd, text) && file_ && file_->writeError == 0) {
    // Only the first error is kept, since it is the one TakeBack reports; a later write may fail
    // for another reason.
    file_->writeError = errno;
  }
}

void OpenedRedirection::ClearScreen() {
  if (outputFd() < 0) base_.ClearScreen();  // a file or a device is left as it is
}

std::optional<std::string> OpenedRedirection::ReadLine() {
  return inputFd_ >= 0 ? input_.ReadLine() : base_.ReadLine();
}

std::optional<char> OpenedRedirection::ReadKey() {
  return inputFd_ >= 0 ? input_.ReadKey() : base_.ReadKey();
}

// Both outputs are reset once ended, so a second call finds nothing to do and returns true.
bool OpenedRedirection::Finish() {
  if (device_) {
    bool printed = device_->Close(base_);
    device_.reset();
    return printed;
  }
  if (!file_) return true;
  // Closing can bring up an error that the writes did not show, so it counts as a failed write.
  if (file_->writeError == 0 && file_->fd.Close() != 0) file_->writeError = errno;
  bool written = file_->writeError == 0 || TakeBack(*file_);
  file_.reset();
  return written;
}

bool OpenedRedirection::TakeBack(OutputFile& file) {
  file.fd.Reset();
  std::error_code ignored;
  // An appended file of 100 bytes that took 40 more before the disk filled is cut back to 100. A
  // file opened without append lost its old contents at the open, so it is removed even if it
  // existed before.
  if (file.append && file.sizeBefore) {
    std::filesystem::resize_file(file.hostPath, *file.sizeBefore, ignored);
  } else {
    std::filesystem::remove(file.hostPath, ignored);  // no part of the output stays behind
  }
  pc::DriveError error = drives_.FileError(file.drive, file.writeError);
  WriteLine(base_, DriveErrorMessage(error, file.drive, Access::kWriting));
  return false;
}

}  // namespace command
