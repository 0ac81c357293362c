#pragma once
// The PC speaker.

#include <chrono>

namespace pc {

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Sounds a tone in the background; returns at once.
  virtual void Beep(double frequencyHz, std::chrono::milliseconds length) = 0;
  // Whether something is still sounding.
  virtual bool IsSounding() const = 0;
};

// A speaker with no device behind it.
class SilentSpeaker final : public Speaker {
 public:
  void Beep(double, std::chrono::milliseconds) override {}
  bool IsSounding() const override { return false; }
};

}  // namespace pc
