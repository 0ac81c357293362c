#pragma once
// The time of day and the date as DOS gives them, and the time elapsed, for the shell's waits.

#include "hardware/machine.hpp"

namespace dos {

class DosClock {
 public:
  explicit DosClock(pc::Machine& machine) : machine_(machine) {}

  pc::DateTime TimeOfDay() const { return machine_.clock.Now(); }
  // Never goes back, whatever happens to the time of day.
  pc::Clock::Duration Elapsed() const { return machine_.clock.Monotonic(); }

 private:
  pc::Machine& machine_;
};

}  // namespace dos
