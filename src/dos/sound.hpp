#pragma once
// The shell's sounds: tunes in the music macro language, single tones, and the short low error
// beep, all through the machine's speaker.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "hardware/machine_fwd.hpp"
#include "sound/music_macro.hpp"

namespace dos {

class Sound {
 public:
  explicit Sound(pc::Machine& machine) : machine_(machine) {}

  // Plays a music macro. In background mode (MB) it returns at once; in foreground mode (MF)
  // when the tune has sounded. Each X in the macro plays the next string of `inserted`. The
  // octave, length, tempo and modes carry over to the next macro. A macro that cannot be
  // played is RunError 5 (illegal function call), and nothing of it sounds.
  void PlayMusic(std::string_view macro, const std::vector<std::string>& inserted = {});
  // A tone in the background. A negative or non-finite frequency, or a length below 0 or above
  // an hour, is RunError 5.
  void Tone(double frequencyHz, std::chrono::milliseconds length);
  // The short low beep of a refused key; nothing when a tune is still sounding, the terminal
  // bell where the machine has no sound device.
  void ErrorBeep();
  bool Sounding() const;

 private:
  pc::Machine& machine_;
  pc::MusicState music_;
};

}  // namespace dos
