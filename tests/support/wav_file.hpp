#pragma once
// Reading back the WAV files that the speaker writes, and finding the notes in them as a
// listener would time and pitch them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

namespace testing_machine {

constexpr double kWavRate = 44100;

// The samples of a WAV file as the speaker must write it (44100 Hz, mono, 16 bits, sizes that
// match the file), every header field checked on the way.
std::vector<std::int16_t> ReadWav(const std::filesystem::path& file);

// A stretch of sound between silences.
struct Note {
  double startSeconds;
  double seconds;
  double frequencyHz;  // from the sign changes, first to last
};

// The notes among samples[from, to).
std::vector<Note> Notes(const std::vector<std::int16_t>& samples, std::size_t from = 0,
                        std::size_t to = std::numeric_limits<std::size_t>::max());

}  // namespace testing_machine
