/*
 * Reads the time of day and the monotonic time from the machine's clock.
 */
#include "dos/dos_clock.hpp"

#include "hardware/machine.hpp"

namespace dos {

pc::DateTime DosClock::TimeOfDay() const {
  return machine_.clock.Now();
}

pc::Clock::Duration DosClock::Elapsed() const {
  return machine_.clock.Monotonic();
}

}  // namespace dos
