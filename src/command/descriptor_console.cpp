#include "command/descriptor_console.hpp"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "base/cp437.hpp"
#include "base/write_all.hpp"
#include "command/break_signal.hpp"
#include "terminal/scoped_terminal_mode.hpp"

namespace command {
namespace {

bool ActsAsControl(char c) {
  return c == '\r' || c == '\n' || c == '\t' || c == '\a' || c == '\b';
}

std::string ShownOnTerminal(std::string_view text) {
  std::string shown;
  for (char c : text) {
    if (ActsAsControl(c)) {
      shown += c;
    } else {
      // The cast matters where char is signed: byte 0x80 and above would otherwise be negative.
      pc::AppendUtf8(shown, pc::Cp437ToUnicode(static_cast<std::uint8_t>(c)));
    }
  }
  return shown;
}

// The terminal out of line mode, without echo: one key at a time.
void SingleKey(termios& mode) {
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // A read waits, without a time limit, until one byte is there.
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
}

// Every command line of a batch makes a console for its redirection, mostly with neither side
// redirected: no descriptor there is no terminal, and costs no system call to say so.
bool IsTerminal(int fd) {
  return fd >= 0 && ::isatty(fd) == 1;
}

}  // namespace

DescriptorConsole::DescriptorConsole(int inputFd, int outputFd, DosScreen* screen)
    : inputFd_(inputFd),
      outputFd_(outputFd),
      screen_(screen),
      outputIsTerminal_(IsTerminal(outputFd)),
      inputIsTerminal_(IsTerminal(inputFd)) {}

void DescriptorConsole::Write(std::string_view text) {
  WriteAll(outputIsTerminal_ ? ShownOnTerminal(text) : std::string(text));
}

void DescriptorConsole::ClearScreen() {
  // Sent past Write, which would put the escape byte through the code page conversion.
  if (outputIsTerminal_) WriteAll("\x1b[H\x1b[2J");
}

void DescriptorConsole::WriteAll(std::string_view bytes) {
  if (screen_ != nullptr && outputIsTerminal_) {
    screen_->Show(bytes);
    return;
  }
  (void)pc::WriteAll(outputFd_, bytes);  // output that cannot be written is lost, as DOS loses it
}

DescriptorConsole::ReadResult DescriptorConsole::ReadByte(char& byte) {
  for (;;) {
    ssize_t n = ::read(inputFd_, &byte, 1);
    if (n == 1) return ReadResult::kByte;
    // A read error other than an interruption counts as the end of input. An interrupted read is
    // tried again unless a break is pending.
    if (n == 0 || errno != EINTR) return ReadResult::kEnd;
    if (TakeBreak()) return ReadResult::kBreak;
  }
}

std::optional<std::string> DescriptorConsole::ReadLine() {
  std::string line;
  char byte;
  for (;;) {
    switch (ReadByte(byte)) {
      case ReadResult::kBreak:
        WriteAll("\r\n");
        return std::string();
      case ReadResult::kEnd:
        // A last line without a line end is still handed out; an end with nothing gathered gives
        // nothing.
        if (line.empty()) return std::nullopt;
        return inputIsTerminal_ ? pc::Utf8ToCp437(line) : line;
      case ReadResult::kByte:
        if (byte == '\n') {
          // Lines ending in "\r\n" lose both characters.
          if (!line.empty() && line.back() == '\r') line.pop_back();
          // Bytes from a file are returned unconverted.
          if (!inputIsTerminal_) return line;
          if (screen_ != nullptr) screen_->ShownByTerminal(line + "\r\n");  // the echo
          return pc::Utf8ToCp437(line);
        }
        line += byte;
    }
  }
}

std::optional<char> DescriptorConsole::ReadKey() {
  pc::ScopedTerminalMode mode(inputFd_, SingleKey);
  char byte;
  switch (ReadByte(byte)) {
    case ReadResult::kBreak:
      return '\x03';
    case ReadResult::kEnd:
      return std::nullopt;
    case ReadResult::kByte:
      break;
  }
  return byte;
}

}  // namespace command
