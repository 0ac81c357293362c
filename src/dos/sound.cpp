#include "dos/sound.hpp"

#include <cmath>

#include "dos/run_error.hpp"
#include "hardware/machine.hpp"

namespace dos {

namespace {

// The timer divisor 20480 of the 1.193182 MHz timer clock, for about 70 ms.
constexpr pc::Tone kErrorBeep{1193182.0 / 20480, std::chrono::milliseconds(70)};

}  // namespace

void Sound::PlayMusic(std::string_view macro, const std::vector<std::string>& inserted) {
  std::vector<pc::Tone> tones;
  try {
    tones = pc::ParseMusicMacro(macro, inserted, music_);
  } catch (const pc::MusicMacroError& error) {
    throw RunError(kIllegalFunctionCall, std::string("music macro: ") + error.what());
  }
  machine_.speaker.Play(tones);
  // The speaker waits on the machine's own clock; the keyboard is left alone, so no key that
  // arrives meanwhile is lost.
  if (!music_.background) machine_.speaker.WaitUntilQuiet();
}

void Sound::Tone(double frequencyHz, std::chrono::milliseconds length) {
  if (!std::isfinite(frequencyHz) || frequencyHz < 0 || length.count() < 0 ||
      length > pc::kLongestTone) {
    throw RunError(kIllegalFunctionCall, "tone out of range");
  }
  machine_.speaker.Beep(frequencyHz, length);
}

void Sound::ErrorBeep() {
  if (!Sounding()) machine_.speaker.Alert(kErrorBeep);
}

bool Sound::Sounding() const {
  return machine_.speaker.IsSounding();
}

}  // namespace dos
