#pragma once
// COPY where a source or the destination is a device: "COPY CON LIST.TXT" keeps what is typed
// up to a Ctrl+Z, "COPY REPORT.TXT PRN" prints, "COPY *.TXT NUL" reads and discards. The
// sources are joined into one destination, a file or a device.

#include <optional>
#include <string>
#include <vector>

#include "command/processor_state.hpp"

namespace command {

// "        3 File(s) copied", the line that ends every COPY.
void ReportCopiedCount(Console& console, int count);

void CopyWithDevices(ProcessorState& state, const std::vector<std::string>& sources,
                     const std::optional<std::string>& destination);

}  // namespace command
