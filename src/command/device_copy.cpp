/*
 * Joins the bytes of files and devices into one destination and prints the closing count. The
 * destination is opened first, so a failure or an Abort there ends the command before any source
 * is read. Sources are then read in the order given, each block or line going straight to the
 * destination's Write. Write returns nothing: a failed write to a file is remembered and comes out
 * in Close, which therefore has to run before the count is printed.
 */
#include "command/device_copy.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/unique_fd.hpp"
#include "base/write_all.hpp"
#include "command/command_words.hpp"
#include "command/device_input.hpp"
#include "command/device_output.hpp"
#include "command/drive_messages.hpp"
#include "command/file_search.hpp"
#include "hardware/drive_file_modes.hpp"

namespace command {
namespace {

// Where the copied bytes go: a device, or a new file that is taken back when a write fails.
class Destination {
 public:
  // Nothing after DOS's message (or the operator's Abort) when it cannot be opened.
  static std::optional<Destination> Open(ProcessorState& state, std::string_view word) {
    Console& console = *state.console;
    // Asked before a path is resolved, so that a word naming a device does not create a file.
    if (auto device = state.drives.DeviceAt(word)) {
      std::optional<DeviceOutput> output = DeviceOutput::Open(*device, PrinterOf(state), console);
      if (!output) return std::nullopt;
      return Destination(console, std::move(*output));
    }
    DrivePath place = SplitDrive(word, state.drives.CurrentDrive());
    auto host = state.drives.ResolveNewFile(place.drive, place.path);
    if (!host) {
      ReportDriveError(console, host.error(), place.drive, Access::kWriting);
      return std::nullopt;
    }
    pc::UniqueFd fd(pc::OpenDriveFile(*host, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC));
    if (!fd.valid()) {
      ReportDriveError(console, state.drives.FileError(place.drive, errno), place.drive,
                       Access::kWriting);
      return std::nullopt;
    }
    return Destination(console, std::move(fd), *host);
  }

  void Write(std::string_view bytes) {
    // The console device has no descriptor, so its bytes go through the Console. After a first
    // failed write the rest is dropped, which keeps the errno that explains the failure.
    int fd = device_ ? device_->fd() : file_.get();
    if (fd < 0) {
      console_.Write(bytes);
    } else if (writeError_ == 0 && !pc::WriteAll(fd, bytes)) {
      writeError_ = errno;
    }
  }

  // False when what was copied did not arrive whole; a file is removed then.
  bool Close(const pc::Drives& drives, int drive) {
    if (device_) return device_->Close(console_);
    // Closing can itself report a failed write, so it counts too, unless an earlier error is
    // already kept.
    if (file_.Close() != 0 && writeError_ == 0) writeError_ = errno;
    if (writeError_ == 0) return true;
    std::error_code ignored;
    std::filesystem::remove(hostPath_, ignored);
    ReportDriveError(console_, drives.FileError(drive, writeError_), drive, Access::kWriting);
    return false;
  }

 private:
  Destination(Console& console, DeviceOutput device)
      : console_(console), device_(std::move(device)) {}
  Destination(Console& console, pc::UniqueFd file, std::filesystem::path hostPath)
      : console_(console), file_(std::move(file)), hostPath_(std::move(hostPath)) {}

  Console& console_;
  std::optional<DeviceOutput> device_;
  pc::UniqueFd file_;
  std::filesystem::path hostPath_;
  int writeError_ = 0;
};

// Copies the files one source names; their number, or nothing when the drive failed.
std::optional<int> CopyFiles(ProcessorState& state, const std::string& source, Destination& to) {
  FileSearch search = ParseFileSearch(state.drives, source);
  auto matches = FindMatches(state.drives, search);
  if (!matches) {
    ReportDriveError(*state.console, matches.error(), search.drive, Access::kReading);
    return std::nullopt;
  }
  for (const auto& entry : *matches) {
    std::ifstream input(entry.hostPath, std::ios::binary);
    char buffer[65536];
    // The last block is usually short: read() then fails although gcount() still holds bytes. A
    // file of 70000 bytes comes as 65536, then 4464 with the stream failed, then 0, which ends the
    // loop.
    while (input.read(buffer, sizeof buffer) || input.gcount() > 0) {
      to.Write({buffer, static_cast<std::size_t>(input.gcount())});
    }
  }
  if (matches->empty()) WriteLine(*state.console, "File not found");  // the others go on
  // Zero is an ordinary result here; only an empty optional stops the caller's loop.
  return static_cast<int>(matches->size());
}

}  // namespace

void ReportCopiedCount(Console& console, int count) {
  // Nine columns and 15 characters of text make 24; even an int of 11 characters leaves room for
  // the terminating zero.
  char line[40];
  std::snprintf(line, sizeof line, "%9d File(s) copied", count);
  WriteLine(console, line);
}

void CopyWithDevices(ProcessorState& state, const std::vector<std::string>& sources,
                     const std::optional<std::string>& destination) {
  Console& console = *state.console;
  if (!destination) {  // a device copied to the current directory would be itself
    WriteLine(console, "File cannot be copied onto itself");
    ReportCopiedCount(console, 0);
    return;
  }
  std::optional<Destination> to = Destination::Open(state, *destination);
  if (!to) {
    ReportCopiedCount(console, 0);
    return;
  }
  int copied = 0;
  bool complete = true;
  for (const auto& source : sources) {
    if (auto device = state.drives.DeviceAt(source)) {
      complete = ReadDevice(*device, console, [&](std::string_view text) { to->Write(text); });
      copied += 1;
    } else {
      std::optional<int> files = CopyFiles(state, source, *to);
      complete = files.has_value();
      copied += files.value_or(0);
    }
    // Leaves the loop but not the function: the destination must still be closed, and for a
    // printer that sends what was gathered so far.
    if (!complete) break;
  }
  DrivePath place = SplitDrive(*destination, state.drives.CurrentDrive());
  if (!to->Close(state.drives, place.drive)) {
    state.errorLevel = 1;
    copied = 0;
  }
  // Joined into one file, the sources make one copy.
  bool intoFile = !state.drives.DeviceAt(*destination);
  // A.TXT and B.TXT sent to PRN count 2; joined into C.TXT they count 1, or 0 when no file was
  // found or a source broke off.
  ReportCopiedCount(console, intoFile && copied > 0 && complete ? 1 : (intoFile ? 0 : copied));
}

}  // namespace command
