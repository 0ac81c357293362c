#pragma once
// Reading a device, as TYPE and COPY read one: CON gives the lines typed up to a Ctrl+Z (or the
// end of the input), each ended by CR LF; NUL and the printers give nothing; a serial port is
// not ready, and the operator is asked Abort, Retry, Ignore.

#include <functional>
#include <string_view>

#include "command/console.hpp"
#include "hardware/dos_device.hpp"

namespace command {

// Hands the text to `take` as it comes, a line at a time. False after Abort.
bool ReadDevice(const pc::DosDevice& device, Console& console,
                const std::function<void(std::string_view text)>& take);

}  // namespace command
