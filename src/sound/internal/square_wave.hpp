#pragma once
// Square-wave synthesis of tones, as the PC speaker makes them: 44100 samples a second, mono,
// signed 16 bits, at a moderate volume. Tones are rendered piece by piece, so a long one never
// needs a long buffer.

#include <cstddef>
#include <cstdint>
#include <span>

#include "sound/speaker.hpp"

namespace pc {

constexpr int kSampleRate = 44100;
// About a fifth of full scale: a square wave sounds loud for its amplitude.
constexpr std::int16_t kSquareAmplitude = 6000;

class SquareWave {
 public:
  // Starts the next tone. The wave runs on with the phase where the last tone left it, so the
  // notes of a legato run join without an edge that the wave itself would not have. A rest, or
  // a frequency that the sample rate cannot carry, is silence.
  void Start(const Tone& tone);
  // Writes the tone's next samples into `out`; returns how many, fewer at the tone's end.
  std::size_t Fill(std::span<std::int16_t> out);
  bool Done() const { return samplesLeft_ == 0; }

 private:
  std::int64_t samplesLeft_ = 0;
  // Nanosecond-samples left over from the tones so far, so that lengths do not drift.
  std::int64_t carry_ = 0;
  double step_ = 0;   // cycles per sample; 0 for silence
  double phase_ = 0;  // position in the cycle, 0..1
};

}  // namespace pc
