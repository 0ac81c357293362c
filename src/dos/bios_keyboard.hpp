#pragma once
// The BIOS keyboard services as the shell uses them: wait for a key (showing the screen as it
// stands first), test for a key, and the lock states of the keyboard flag byte.

#include <chrono>
#include <optional>

#include "hardware/keyboard.hpp"
#include "hardware/machine_fwd.hpp"

namespace dos {

class BiosKeyboard {
 public:
  explicit BiosKeyboard(pc::Machine& machine) : machine_(machine) {}

  // A key, or nothing when `timeout` ran out first; waits without using the processor.
  std::optional<pc::KeyPress> WaitKey(std::optional<std::chrono::milliseconds> timeout);
  bool KeyWaiting();
  pc::LockStates Locks() const;
  void SetLocks(pc::LockStates locks);

 private:
  pc::Machine& machine_;
};

}  // namespace dos
