#pragma once
// Chooses the speaker of the real machine from its sound setting: "alsa" (the sound card),
// "none" (no sound at all) or "wav:FILE" (a WAV file of what would sound). DARO_SOUND, when
// set, overrides machine.toml's `sound`. A relative FILE lies in the machine home, as the
// drives' directories do, since the shell's working directory changes from run to run.
// Making a speaker opens nothing.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/clock.hpp"
#include "sound/speaker.hpp"

namespace pc {

// A sound setting that names no speaker; what() says which values are allowed.
class SoundSettingError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct SpeakerSetting {
  std::string configured;                  // machine.toml's `sound`
  std::optional<std::string> environment;  // DARO_SOUND, when set
  std::filesystem::path home;              // the machine home
  const Clock& clock;
  std::function<void()> bell;  // rings the terminal bell, for warnings without a device
};

// The value of DARO_SOUND in this process's environment, if set and not empty.
std::optional<std::string> SoundFromEnvironment();

// Throws SoundSettingError for a value other than the three forms above.
std::unique_ptr<Speaker> MakeSpeaker(const SpeakerSetting& setting);

}  // namespace pc
