/*
 * Turns the sound setting into a speaker by comparing its text exactly, with the environment's
 * value, where there is one, taking the place of the configured one.
 */
#include "sound/speaker_factory.hpp"

#include <cstdlib>
#include <string_view>

#include "sound/internal/alsa_speaker.hpp"
#include "sound/internal/wav_speaker.hpp"

namespace pc {

std::optional<std::string> SoundFromEnvironment() {
  const char* value = std::getenv("DARO_SOUND");
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::unique_ptr<Speaker> MakeSpeaker(const SpeakerSetting& setting) {
  std::string_view sound = setting.environment ? *setting.environment : setting.configured;
  if (sound == "alsa") return std::make_unique<AlsaSpeaker>(setting.clock, "default", setting.bell);
  if (sound == "none") return std::make_unique<SilentSpeaker>();
  constexpr std::string_view kWav = "wav:";
  // A bare "wav:" names no file and falls through to the error. With home /m, "wav:out.wav" gives
  // /m/out.wav, while "wav:/tmp/a.wav" stays /tmp/a.wav, since joining an absolute path drops the
  // home.
  if (sound.starts_with(kWav) && sound.size() > kWav.size()) {
    return std::make_unique<WavSpeaker>(setting.clock, setting.home / sound.substr(kWav.size()),
                                        setting.bell);
  }
  std::string source = setting.environment ? "DARO_SOUND" : "sound in machine.toml";
  throw SoundSettingError(source + " must be \"alsa\", \"none\" or \"wav:FILE\", not \"" +
                          std::string(sound) + "\"");
}

}  // namespace pc
