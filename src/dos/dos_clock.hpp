#pragma once
// The time of day and the date as DOS gives them, and the time elapsed, for the shell's waits.

#include "base/clock.hpp"
#include "hardware/machine_fwd.hpp"

namespace dos {

class DosClock {
 public:
  explicit DosClock(pc::Machine& machine) : machine_(machine) {}

  pc::DateTime TimeOfDay() const;
  // Never goes back, whatever happens to the time of day.
  pc::Clock::Duration Elapsed() const;

 private:
  pc::Machine& machine_;
};

}  // namespace dos
