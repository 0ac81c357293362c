#include "sound/internal/square_wave.hpp"

#include <algorithm>
#include <cmath>

namespace pc {

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

}  // namespace

void SquareWave::Start(const Tone& tone) {
  std::int64_t nanos = std::clamp(tone.duration, Clock::Duration(0), kLongestTone).count();
  // Whole seconds and the rest apart, so the product with the rate stays far from overflow.
  std::int64_t fraction = nanos % kNanosPerSecond * kSampleRate + carry_;
  samplesLeft_ = nanos / kNanosPerSecond * kSampleRate + fraction / kNanosPerSecond;
  carry_ = fraction % kNanosPerSecond;
  bool audible = std::isfinite(tone.frequencyHz) && tone.frequencyHz > 0 &&
                 tone.frequencyHz < kSampleRate / 2.0;
  step_ = audible ? tone.frequencyHz / kSampleRate : 0;
  if (!audible) phase_ = 0;  // the next note starts at the beginning of a cycle
}

std::size_t SquareWave::Fill(std::span<std::int16_t> out) {
  std::size_t count = static_cast<std::size_t>(
      std::min<std::int64_t>(samplesLeft_, static_cast<std::int64_t>(out.size())));
  for (std::size_t i = 0; i < count; ++i) {
    if (step_ == 0) {
      out[i] = 0;
      continue;
    }
    out[i] = phase_ < 0.5 ? kSquareAmplitude : static_cast<std::int16_t>(-kSquareAmplitude);
    phase_ += step_;
    if (phase_ >= 1) phase_ -= 1;
  }
  samplesLeft_ -= static_cast<std::int64_t>(count);
  return count;
}

}  // namespace pc
