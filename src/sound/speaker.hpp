#pragma once
// The PC speaker: tones queued to sound one after the other in the background, a short
// warning that falls back to the terminal bell where no sound reaches the user, and the time
// at which what was queued will have sounded, on the machine's clock.

#include <chrono>
#include <span>

#include "base/clock.hpp"

namespace pc {

struct Tone {
  double frequencyHz = 0;  // 0 is a rest
  Clock::Duration duration{0};
};

// The longest single tone, about what the PC's sound statement allows (65535 ticks of the
// 18.2 Hz clock); it keeps every sum of durations far from overflowing.
constexpr Clock::Duration kLongestTone = std::chrono::hours(1);

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Queues tones after whatever is queued; returns at once.
  virtual void Play(std::span<const Tone> tones) = 0;
  // Whether something queued has not finished yet.
  virtual bool IsSounding() const = 0;
  // Returns when everything queued has sounded, without using the processor meanwhile.
  virtual void WaitUntilQuiet() = 0;
  // A short warning tone; the terminal bell instead where no sound device opens.
  virtual void Alert(const Tone& tone) = 0;
  // False once the speaker knows that its sound reaches nobody (no device opened).
  virtual bool HasDevice() const = 0;

  // One tone in the background.
  void Beep(double frequencyHz, std::chrono::milliseconds length) {
    Tone tone{frequencyHz, length};
    Play(std::span(&tone, 1));
  }
};

// No speaker at all: tunes are left out and take no time, and there is no warning either.
class SilentSpeaker final : public Speaker {
 public:
  void Play(std::span<const Tone>) override {}
  bool IsSounding() const override { return false; }
  void WaitUntilQuiet() override {}
  void Alert(const Tone&) override {}
  bool HasDevice() const override { return false; }
};

// Keeps the time at which everything queued will have sounded, by a clock that runs by itself
// (the system clock): the speakers that play on a device or into a file build on it.
class ClockedSpeaker : public Speaker {
 public:
  bool IsSounding() const override { return clock_.Monotonic() < quietAt_; }
  void WaitUntilQuiet() override;

 protected:
  explicit ClockedSpeaker(const Clock& clock) : clock_(clock) {}
  // Counts the tones into the time that the queue will have sounded.
  void Schedule(std::span<const Tone> tones);

 private:
  const Clock& clock_;
  Clock::Duration quietAt_{0};
};

}  // namespace pc
