#pragma once
// What a machine home needs before `daro` can start a session on it, checked where a session
// starts and by `kipa init`, so that the administrator learns it before an operator does.

#include <optional>
#include <ostream>
#include <string>

#include "home/machine_home.hpp"

namespace kipa {

// Why a session cannot run on `home` with `config` (a variable DARO cannot run without is
// missing from [environment]), or nothing when it can.
std::optional<std::string> SessionRefusal(const pc::MachineHome& home,
                                          const pc::MachineConfig& config);

// What would fail later without stopping a session: a BASIC interpreter that is not on the
// host's search path `searchPath`, which every BASIC job would find missing.
std::optional<std::string> SessionWarning(const pc::MachineConfig& config,
                                          const std::string& searchPath);

}  // namespace kipa
