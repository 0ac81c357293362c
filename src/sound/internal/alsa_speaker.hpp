#pragma once
// A speaker that plays through ALSA on a thread of its own, so tunes sound in the background.
//
// Neither the device nor the thread exists before the first sound: start-up never waits for
// them. Where the device does not open (no sound card), the speaker is silent, says so through
// HasDevice, and its warnings ring the terminal bell; nothing is shown and nothing blocks.
// The thread sleeps on a condition variable while there is nothing to play; at destruction
// it drops what has not sounded and ends within a fraction of a second.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "sound/speaker.hpp"

namespace pc {

class PcmOutput;

class AlsaSpeaker final : public ClockedSpeaker {
 public:
  // `device` is an ALSA PCM name such as "default".
  AlsaSpeaker(const Clock& clock, std::string device, std::function<void()> bell);
  ~AlsaSpeaker() override;
  AlsaSpeaker(const AlsaSpeaker&) = delete;
  AlsaSpeaker& operator=(const AlsaSpeaker&) = delete;

  void Play(std::span<const Tone> tones) override;
  void Alert(const Tone& tone) override;
  bool HasDevice() const override;

 private:
  enum class Device { kNotOpened, kOpen, kNone };

  void Run();
  void PlayQueue(PcmOutput& output);
  bool Stopping() const;

  const std::string deviceName_;
  const std::function<void()> bell_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Tone> queue_;
  Device device_ = Device::kNotOpened;
  bool stopping_ = false;
  std::thread thread_;  // last: it starts after everything it uses
};

}  // namespace pc
