#include "sound/speaker.hpp"

#include <algorithm>
#include <thread>

namespace pc {

void ClockedSpeaker::Schedule(std::span<const Tone> tones) {
  quietAt_ = std::max(quietAt_, clock_.Monotonic());
  for (const Tone& tone : tones) quietAt_ += std::max(tone.duration, Clock::Duration(0));
}

// One sleep, not a loop on the clock: a clock that does not run by itself cannot hang it.
void ClockedSpeaker::WaitUntilQuiet() {
  Clock::Duration left = quietAt_ - clock_.Monotonic();
  if (left > Clock::Duration(0)) std::this_thread::sleep_for(left);
}

}  // namespace pc
