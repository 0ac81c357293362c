#pragma once
// The shell's sounds: tunes in the music macro language, single tones, and the short low error
// beep, all through the machine's speaker.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "pc/machine.hpp"

namespace dos {

class Sound {
 public:
  explicit Sound(pc::Machine& machine) : machine_(machine) {}

  // Plays a music macro; in background mode (MB) it returns at once. Each X in the macro plays
  // the next string of `inserted`.
  void PlayMusic(std::string_view macro, const std::vector<std::string>& inserted = {});
  // A tone in the background.
  void Tone(double frequencyHz, std::chrono::milliseconds length);
  // The short low beep of a refused key; nothing when a tune is still sounding.
  void ErrorBeep();
  bool Sounding() const { return machine_.speaker.IsSounding(); }

 private:
  pc::Machine& machine_;
};

}  // namespace dos
