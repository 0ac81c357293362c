#pragma once
// A speaker that writes what would sound into a WAV file (44100 Hz, mono, 16 bits) instead of
// playing it, for tests that measure tunes and for machines without sound.
//
// A tune is written as it sounds, its rests and the silent ends of its normal and staccato
// notes included, so a test can time each note and each silence against the tempo. What the
// clock says lies between two tunes is not written: a tune queued while the one before still
// sounds follows it sample for sample, and one that starts after the speaker fell quiet (or
// in a later run) comes after kSilenceBetweenTunes, which marks where the quiet was. So the
// file grows only while something plays. The file is opened at the first sound, not before.
// A file that exists already and is such a WAV is appended to, so the runs of one session end
// up in one file; an empty file is made one; any other file is left alone and the speaker has
// no device. The header is brought up to date after every tune, so the file is a valid WAV
// whenever no tune is being written, also after a crash.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "sound/internal/square_wave.hpp"
#include "sound/speaker.hpp"

namespace pc {

// Stands for any quiet spell between two tunes; short, so a test that waits costs no file.
constexpr Clock::Duration kSilenceBetweenTunes = std::chrono::milliseconds(50);

class WavSpeaker final : public ClockedSpeaker {
 public:
  WavSpeaker(const Clock& clock, std::filesystem::path file, std::function<void()> bell);

  void Play(std::span<const Tone> tones) override;
  void Alert(const Tone& tone) override;
  bool HasDevice() const override { return state_ != State::kUnusable; }

 private:
  enum class State { kNotOpened, kOpen, kUnusable };

  bool Open();
  void Write(bool afterQuiet, std::span<const Tone> tones);
  bool WriteTone(const Tone& tone);
  void WriteHeader();

  std::filesystem::path path_;
  std::function<void()> bell_;
  State state_ = State::kNotOpened;
  std::fstream file_;
  std::uint32_t dataBytes_ = 0;
  SquareWave wave_;
};

}  // namespace pc
