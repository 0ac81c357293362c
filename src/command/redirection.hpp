#pragma once
// Redirection in a command line: "> FILE" and ">> FILE" (appended) for the output, "< FILE"
// for the input, files on the emulated drives or the devices (CON, NUL, PRN, ...). Pipes ("|") are
// not supported and are refused.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "command/descriptor_console.hpp"
#include "command/device_output.hpp"
#include "hardware/drives.hpp"

namespace command {

struct Redirection {
  std::string command;  // the line without the redirections
  std::optional<std::string> output;
  bool append = false;
  std::optional<std::string> input;
  bool pipe = false;  // a "|" was found
};

Redirection ParseRedirection(std::string_view line);

// The files and devices of a redirection, open while the object lives. Its console writes to
// and reads from them, and uses the processor's own console for what is not redirected (and
// for CON).
class OpenedRedirection final : public Console {
 public:
  // Nothing when a file cannot be opened, with DOS's message ("File not found", "File
  // creation error") in `failure`, or when the operator answered Abort to a device that is
  // not ready (`failure` empty then: the question was the message). `printer` is asked for
  // only when the output goes to a device: making a child's environment for each command line
  // of a batch would cost more than most of those lines.
  static std::unique_ptr<OpenedRedirection> Open(const Redirection& redirection,
                                                 const pc::Drives& drives,
                                                 const std::function<Printer()>& printer,
                                                 Console& base, std::string& failure);
  OpenedRedirection(const OpenedRedirection&) = delete;
  OpenedRedirection& operator=(const OpenedRedirection&) = delete;
  ~OpenedRedirection();

  int inputFd() const { return inputFd_; }  // -1 when the input is not redirected
  int outputFd() const;                     // -1 when the output is not redirected

  void Write(std::string_view text) override;
  void ClearScreen() override;
  std::optional<std::string> ReadLine() override;
  std::optional<char> ReadKey() override;
  Console& Operator() override { return base_.Operator(); }

  // Ends the output after the command: a printer gets its text, and a file that could not be
  // written whole is taken back (a new file removed, an appended one cut to its old end) and
  // the failure shown as DOS words it ("Insufficient disk space"). False when the output did
  // not arrive.
  bool Finish();

 private:
  // The file the output goes to, and what it was before, to take a failed write back.
  struct OutputFile {
    pc::UniqueFd fd;
    std::filesystem::path hostPath;
    int drive = 0;
    std::optional<std::uint64_t> sizeBefore;  // nothing: the redirection made it
    bool append = false;
    int writeError = 0;  // errno of the first write that failed
  };
  static std::optional<OutputFile> OpenOutputFile(const pc::Drives& drives, const std::string& name,
                                                  bool append);

  OpenedRedirection(Console& base, const pc::Drives& drives, int inputFd);
  bool TakeBack(OutputFile& file);

  Console& base_;
  const pc::Drives& drives_;
  int inputFd_;
  DescriptorConsole input_;
  std::optional<OutputFile> file_;
  std::optional<DeviceOutput> device_;
};

}  // namespace command
