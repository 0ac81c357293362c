/*
 * Gives each kind of device a place to write to and finishes the output on closing. The console
 * has no descriptor, the null device writes to /dev/null, and a printer gathers its text in a
 * memory file. Close alone hands that text to the printer's program, so everything written in
 * between becomes one print job. A device that cannot be opened, or a print that fails, is put to
 * the operator as a critical error.
 */
#include "command/device_output.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "command/command_line.hpp"
#include "command/command_words.hpp"
#include "command/critical_error.hpp"
#include "loader/executable_search.hpp"
#include "processes/host_program.hpp"

namespace command {
namespace {

pc::UniqueFd Discarding() {
  return pc::UniqueFd(::open("/dev/null", O_WRONLY | O_CLOEXEC));
}

// Runs the printer with the gathered text as its input; false when it cannot be started or
// reports a failure. What it says goes nowhere (its error output too), as a printer writes
// nothing on the DOS screen.
bool Print(const Printer& printer, int textFd) {
  std::vector<std::string> words = SplitWords(printer.command, IsBlank);
  if (words.empty()) return false;
  std::optional<std::filesystem::path> program =
      loader::FindExecutable(words.front(), printer.searchPath);
  // Writing leaves the file offset at the end of the text, and a failed run may have moved it
  // again, so every attempt goes back to 0 first.
  if (!program || ::lseek(textFd, 0, SEEK_SET) != 0) return false;
  pc::UniqueFd quiet = Discarding();
  int quietFd = quiet.get();
  std::error_code error;
  pc::HostProgram run{*program, words,  printer.environment, std::filesystem::current_path(error),
                      textFd,   quietFd};
  try {
    // A descriptor made by dup2 does not inherit close-on-exec, so standard error stays open in
    // the program although quietFd itself closes.
    pid_t child = pc::StartHostProgram(run, [quietFd] { ::dup2(quietFd, STDERR_FILENO); });
    pc::WaitedChild waited(child);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) return false;
    }
    pc::ProgramEnd end = pc::EndFromWaitStatus(status);
    return !end.signal && end.exitStatus == 0;
  } catch (const std::exception&) {  // not started: the printer is not there
    return false;
  }
}

bool Empty(int fd) {
  // A failed fstat counts as not empty, so printing is still tried.
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_size == 0;
}

}  // namespace

std::string DeviceFailure(const pc::DosDevice& device, bool writing) {
  std::string what = device.kind == pc::DeviceKind::kPrinter ? "Write fault" : "Not ready";
  return what + " error " + (writing ? "writing" : "reading") + " device " + device.name;
}

std::optional<DeviceOutput> DeviceOutput::Open(const pc::DosDevice& device, const Printer& printer,
                                               Console& console) {
  switch (device.kind) {
    case pc::DeviceKind::kConsole:
      return DeviceOutput(device, pc::UniqueFd(), std::nullopt);
    case pc::DeviceKind::kNull:
      return DeviceOutput(device, Discarding(), std::nullopt);
    case pc::DeviceKind::kPrinter:
      if (!printer.command.empty()) {
        pc::UniqueFd text(::memfd_create(device.name.c_str(), MFD_CLOEXEC));
        if (text.valid()) return DeviceOutput(device, std::move(text), printer);
      }
      break;
    case pc::DeviceKind::kSerial:
      break;
  }
  // Nothing can be made ready while the command waits, so Retry asks again.
  for (;;) {
    switch (AskCriticalError(console, DeviceFailure(device, true))) {
      case CriticalAnswer::kAbort:
        return std::nullopt;
      case CriticalAnswer::kIgnore:
        // With no printer kept, Close has nothing to run and reports success, so an ignored device
        // counts as written.
        return DeviceOutput(device, Discarding(), std::nullopt);
      case CriticalAnswer::kRetry:
        break;
    }
  }
}

bool DeviceOutput::Close(Console& console) {
  if (!printer_ || Empty(fd_.get())) return true;
  // Taken out of the member first, so that a second Close prints nothing.
  Printer printer = *std::exchange(printer_, std::nullopt);
  while (!Print(printer, fd_.get())) {
    // Ignore ends like Abort here: the text did not reach the printer, and the caller learns it
    // from false.
    if (AskCriticalError(console, DeviceFailure(device_, true)) != CriticalAnswer::kRetry) {
      return false;
    }
  }
  return true;
}

}  // namespace command
