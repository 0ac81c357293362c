// Feeds arbitrary macros, with arbitrary strings for their X commands, to the music macro
// parser, twice over with the state the first left: it must not crash, every tone must be
// playable (a real frequency, a length from 0 to the longest tone), and a macro that is refused
// must leave the state as it was.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound/music_macro.hpp"

namespace {

void Check(const std::vector<pc::Tone>& tones) {
  for (const pc::Tone& tone : tones) {
    if (!std::isfinite(tone.frequencyHz) || tone.frequencyHz < 0 || tone.frequencyHz > 8000) {
      std::abort();
    }
    if (tone.duration < pc::Clock::Duration(0) || tone.duration > pc::kLongestTone) std::abort();
  }
}

void Parse(const std::string& macro, const std::vector<std::string>& inserted,
           pc::MusicState& state) {
  pc::MusicState before = state;
  try {
    Check(pc::ParseMusicMacro(macro, inserted, state));
  } catch (const pc::MusicMacroError&) {
    if (!(state == before)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<std::string> inserted(input.ConsumeIntegralInRange<std::size_t>(0, 4));
  for (std::string& text : inserted) text = input.ConsumeRandomLengthString(64);
  std::string first = input.ConsumeRandomLengthString(256);
  std::string second = input.ConsumeRemainingBytesAsString();
  pc::MusicState state;
  Parse(first, inserted, state);
  Parse(second, inserted, state);
  return 0;
}
