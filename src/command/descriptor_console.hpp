#pragma once
// A console on two file descriptors: the terminal (standard input and output) or the files of
// a redirection. Output to a terminal is shown as the PC shows code page 437 (UTF-8 glyphs;
// CR, LF, tab, bell and backspace act as controls); output to a file is written byte for
// byte. Input is read one byte at a time, so nothing beyond a line is taken from a host
// program that reads the same input next.

#include "command/console.hpp"
#include "command/dos_screen.hpp"

namespace command {

class DescriptorConsole final : public Console {
 public:
  // The descriptors stay open and owned by the caller. With a DOS screen, output to the
  // terminal goes through it, and so does the terminal's echo of the lines typed.
  DescriptorConsole(int inputFd, int outputFd, DosScreen* screen = nullptr);

  void Write(std::string_view text) override;
  void ClearScreen() override;
  // Ctrl+C on the terminal cancels the line: an empty line.
  std::optional<std::string> ReadLine() override;
  // A key without echo (the terminal leaves line mode for it); Ctrl+C gives 0x03.
  std::optional<char> ReadKey() override;

 private:
  enum class ReadResult { kByte, kEnd, kBreak };
  ReadResult ReadByte(char& byte);
  void WriteAll(std::string_view bytes);

  int inputFd_;
  int outputFd_;
  DosScreen* screen_;
  bool outputIsTerminal_;
  bool inputIsTerminal_;  // typed lines come as UTF-8 and are kept as code page 437
};

}  // namespace command
