#pragma once
// A speaker that writes what would sound into a WAV file (44100 Hz, mono, 16 bits) instead of
// playing it, for tests that measure tunes and for machines without sound.
//
// The tones follow one another in the file without the gaps of silence between tunes: only what
// the tunes themselves hold (rests included) is written, so a test finds each tone where the
// ones before it end. The file is opened at the first sound, not before. A file that exists
// already and is such a WAV is appended to, so the runs of one session end up in one file; an
// empty file is made one; any other file is left alone and the speaker has no device. The
// header is brought up to date after every tune, so the file is a valid WAV whenever no tune
// is being written, also after a crash.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "pc/speaker.hpp"
#include "pc/square_wave.hpp"

namespace pc {

class WavSpeaker final : public ClockedSpeaker {
 public:
  WavSpeaker(const Clock& clock, std::filesystem::path file, std::function<void()> bell);

  void Play(std::span<const Tone> tones) override;
  void Alert(const Tone& tone) override;
  bool HasDevice() const override { return state_ != State::kUnusable; }

 private:
  enum class State { kNotOpened, kOpen, kUnusable };

  bool Open();
  void Write(std::span<const Tone> tones);
  void WriteHeader();

  std::filesystem::path path_;
  std::function<void()> bell_;
  State state_ = State::kNotOpened;
  std::fstream file_;
  std::uint32_t dataBytes_ = 0;
  SquareWave wave_;
};

}  // namespace pc
