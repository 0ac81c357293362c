/*
 * Feeds a device's input to a callback piece by piece. Only the console yields text; a device with
 * nothing to read succeeds at once, and a serial port goes straight to the critical-error prompt,
 * whose answer decides the result.
 */
#include "command/device_input.hpp"

#include "command/critical_error.hpp"
#include "command/device_output.hpp"

namespace command {
namespace {

constexpr char kEndOfText = 0x1A;  // Ctrl+Z

void ReadConsole(Console& console, const std::function<void(std::string_view text)>& take) {
  while (std::optional<std::string> line = console.ReadLine()) {
    // The text before the Ctrl+Z goes out without CR LF: "ab", Ctrl+Z, "cd" hands over "ab" and
    // drops "cd".
    std::size_t end = line->find(kEndOfText);
    if (end != std::string::npos) {
      take(std::string_view(*line).substr(0, end));
      return;
    }
    take(*line + "\r\n");
  }
}

}  // namespace

bool ReadDevice(const pc::DosDevice& device, Console& console,
                const std::function<void(std::string_view text)>& take) {
  switch (device.kind) {
    case pc::DeviceKind::kConsole:
      ReadConsole(console, take);
      return true;
    case pc::DeviceKind::kNull:
    case pc::DeviceKind::kPrinter:
      return true;
    case pc::DeviceKind::kSerial:
      break;
  }
  for (;;) {
    switch (AskCriticalError(console, DeviceFailure(device, false))) {
      case CriticalAnswer::kAbort:
        return false;
      case CriticalAnswer::kIgnore:
        return true;
      case CriticalAnswer::kRetry:
        // This break leaves only the switch, so the loop asks again.
        break;
    }
  }
}

}  // namespace command
