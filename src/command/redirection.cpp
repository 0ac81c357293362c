#include "command/redirection.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "command/command_line.hpp"
#include "command/command_words.hpp"

namespace command {
namespace {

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
  line.erase(at, end - at);
  return name;
}

// The device a name stands for ("NUL", "con:", "NUL.TXT"), in upper case; empty for a file.
std::string DeviceName(std::string_view name) {
  std::string stem = UpperCase(name.substr(0, name.find_first_of(".:")));
  return stem == "NUL" || stem == "CON" ? stem : "";
}

// -1 and `failure` set when the file cannot be opened; -2 for CON (nothing redirected).
int OpenOutput(const pc::Drives& drives, const std::string& name, bool append,
               std::string& failure) {
  std::string device = DeviceName(name);
  if (device == "CON") return -2;
  if (device == "NUL") return ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  DrivePath place = SplitDrive(name, drives.CurrentDrive());
  auto host = drives.ResolveNewFile(place.drive, place.path);
  int fd = -1;
  if (host && !name.empty()) {
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    fd = ::open(host->c_str(), flags, 0644);
  }
  if (fd < 0) failure = "File creation error";
  return fd;
}

int OpenInput(const pc::Drives& drives, const std::string& name, std::string& failure) {
  std::string device = DeviceName(name);
  if (device == "CON") return -2;
  if (device == "NUL") return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  DrivePath place = SplitDrive(name, drives.CurrentDrive());
  auto host = drives.ResolveFile(place.drive, place.path);
  int fd = host && !name.empty() ? ::open(host->c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (fd < 0) failure = "File not found";
  return fd;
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

std::optional<OpenedRedirection> OpenedRedirection::Open(const Redirection& redirection,
                                                         const pc::Drives& drives, Console& base,
                                                         std::string& failure) {
  int input = redirection.input ? OpenInput(drives, *redirection.input, failure) : -2;
  if (input == -1) return std::nullopt;
  int output = redirection.output
                   ? OpenOutput(drives, *redirection.output, redirection.append, failure)
                   : -2;
  if (output == -1) {
    if (input >= 0) ::close(input);
    return std::nullopt;
  }
  return OpenedRedirection(base, std::max(input, -1), std::max(output, -1));
}

OpenedRedirection::OpenedRedirection(Console& base, int inputFd, int outputFd)
    : base_(base), inputFd_(inputFd), outputFd_(outputFd), files_(inputFd, outputFd) {}

OpenedRedirection::OpenedRedirection(OpenedRedirection&& other) noexcept
    : base_(other.base_),
      inputFd_(other.inputFd_),
      outputFd_(other.outputFd_),
      files_(other.inputFd_, other.outputFd_) {
  other.inputFd_ = -1;
  other.outputFd_ = -1;
}

OpenedRedirection::~OpenedRedirection() {
  if (inputFd_ >= 0) ::close(inputFd_);
  if (outputFd_ >= 0) ::close(outputFd_);
}

void OpenedRedirection::Write(std::string_view text) {
  if (outputFd_ >= 0) {
    files_.Write(text);
  } else {
    base_.Write(text);
  }
}

void OpenedRedirection::ClearScreen() {
  if (outputFd_ >= 0) {
    files_.ClearScreen();
  } else {
    base_.ClearScreen();
  }
}

std::optional<std::string> OpenedRedirection::ReadLine() {
  return inputFd_ >= 0 ? files_.ReadLine() : base_.ReadLine();
}

std::optional<char> OpenedRedirection::ReadKey() {
  return inputFd_ >= 0 ? files_.ReadKey() : base_.ReadKey();
}

}  // namespace command
