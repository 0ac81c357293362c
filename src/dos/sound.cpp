#include "dos/sound.hpp"

namespace dos {

// Provisional until the tune player exists: tunes are not played.
void Sound::PlayMusic(std::string_view, const std::vector<std::string>&) {}

void Sound::Tone(double frequencyHz, std::chrono::milliseconds length) {
  machine_.speaker.Beep(frequencyHz, length);
}

void Sound::ErrorBeep() {
  if (!Sounding()) machine_.speaker.Beep(1193182.0 / 20480, std::chrono::milliseconds(70));
}

}  // namespace dos
