#include "signoff/clock_sounds.hpp"

namespace signoff {

// Placeholder until the clock's sounds are built.
void SoundClockChange(core::Shell&, int, int) {}

}  // namespace signoff
