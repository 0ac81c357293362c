#pragma once
// `kipa log`: the recent jobs of the session batch, one line each, oldest first; `kipa log N`:
// what job N wrote to the screen, byte for byte as the terminal got it, so that it shows as it
// did (or goes to a file as it was).

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

#include "home/machine_home.hpp"

namespace kipa {

// A job number as the operator types it: decimal digits, 1 or more; nothing for anything else.
std::optional<std::uint64_t> ParseJobNumber(std::string_view text);

// Returns 0.
int ListJobs(const pc::MachineHome& home, std::ostream& out);

// Returns 0, or 1 with a line on `err` when the log holds no job `number`.
int ShowJobOutput(const pc::MachineHome& home, std::uint64_t number, std::ostream& out,
                  std::ostream& err);

}  // namespace kipa
