#pragma once
// Redirection in a command line: "> FILE" and ">> FILE" (appended) for the output, "< FILE"
// for the input, files on the emulated drives or the devices NUL and CON. Pipes ("|") are not
// supported and are refused.

#include <optional>
#include <string>
#include <string_view>

#include "command/descriptor_console.hpp"
#include "pc/drives.hpp"

namespace command {

struct Redirection {
  std::string command;  // the line without the redirections
  std::optional<std::string> output;
  bool append = false;
  std::optional<std::string> input;
  bool pipe = false;  // a "|" was found
};

Redirection ParseRedirection(std::string_view line);

// The files of a redirection, open while the object lives. Its console writes to and reads
// from them, and uses the processor's own console for what is not redirected.
class OpenedRedirection final : public Console {
 public:
  // Nothing and a DOS message ("File not found", "File creation error") in `failure` when a
  // file cannot be opened.
  static std::optional<OpenedRedirection> Open(const Redirection& redirection,
                                               const pc::Drives& drives, Console& base,
                                               std::string& failure);
  OpenedRedirection(OpenedRedirection&& other) noexcept;
  OpenedRedirection& operator=(OpenedRedirection&&) = delete;
  ~OpenedRedirection();

  int inputFd() const { return inputFd_; }    // -1 when the input is not redirected
  int outputFd() const { return outputFd_; }  // -1 when the output is not redirected

  void Write(std::string_view text) override;
  void ClearScreen() override;
  std::optional<std::string> ReadLine() override;
  std::optional<char> ReadKey() override;

 private:
  OpenedRedirection(Console& base, int inputFd, int outputFd);
  Console& base_;
  int inputFd_;
  int outputFd_;
  DescriptorConsole files_;
};

}  // namespace command
