#pragma once
// A device opened for writing, by a redirection or by COPY. NUL discards what it is given and
// CON is the console. PRN and LPT1..LPT3 gather the text and hand it, when closed, to the
// printer command of the machine (a host program given the text on its standard input, never
// a shell); with no printer named, writing to them is a write fault. AUX and COM1..COM4 have
// nothing behind them: they are never ready.

#include <optional>
#include <string>
#include <vector>

#include "base/unique_fd.hpp"
#include "command/console.hpp"
#include "hardware/dos_device.hpp"

namespace command {

// How the machine prints: the command line of its printer ("lp -d office"; empty: none), the
// host's search path that finds it, and the environment it runs in.
struct Printer {
  std::string command;
  std::string searchPath;
  std::vector<std::string> environment;
};

class DeviceOutput {
 public:
  // A device that cannot take output asks Abort, Retry, Ignore on `console`: nothing after
  // Abort, an output that discards after Ignore.
  static std::optional<DeviceOutput> Open(const pc::DosDevice& device, const Printer& printer,
                                          Console& console);

  // Where the bytes go; -1 for the console.
  int fd() const { return fd_.get(); }
  // Prints what was written to a printer; when that fails the operator is asked again (Retry
  // prints once more). False when the text was not printed.
  bool Close(Console& console);

 private:
  DeviceOutput(pc::DosDevice device, pc::UniqueFd fd, std::optional<Printer> printer)
      : device_(std::move(device)), fd_(std::move(fd)), printer_(std::move(printer)) {}

  pc::DosDevice device_;
  pc::UniqueFd fd_;
  std::optional<Printer> printer_;  // set while there is text to print
};

// The failure DOS reports for a device: "Write fault error writing device PRN".
std::string DeviceFailure(const pc::DosDevice& device, bool writing);

}  // namespace command
