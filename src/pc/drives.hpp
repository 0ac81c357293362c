#pragma once
// The drives A..H of the emulated PC: each maps to the host directory of the medium in it.
// (Stub: to be completed with path resolution, volume labels, free space and device errors.)

#include "pc/dos_state.hpp"
#include "pc/machine_config.hpp"

namespace pc {

class Drives {
 public:
  Drives(const MachineConfig& config, DosState& dos) : config_(config), dos_(dos) {}
  DosState& dos() { return dos_; }

 private:
  const MachineConfig& config_;
  DosState& dos_;
};

}  // namespace pc
