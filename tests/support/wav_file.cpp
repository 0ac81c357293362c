/*
 * Turns a WAV file into samples and the samples into timed, pitched notes. ReadWav checks the
 * header with expectations, so a wrong field fails the running test but the samples are still
 * returned. Notes then measures each run of non-zero samples.
 */
#include "support/wav_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/file_contents.hpp"

namespace testing_machine {

namespace {

// Joins bytes stored lowest first: 44 AC 00 00 in hex gives 0xAC44 = 44100. The cast keeps bytes
// above 127 from being sign-extended.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

}  // namespace

std::vector<std::int16_t> ReadWav(const std::filesystem::path& file) {
  std::string bytes = FileContents(file);
  std::vector<std::int16_t> samples;
  EXPECT_GE(bytes.size(), 44u);
  // The expectation above does not leave the function, and the fixed offsets below need these 44
  // bytes.
  if (bytes.size() < 44) return samples;
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Little(bytes, 16, 4), 16u);
  EXPECT_EQ(Little(bytes, 20, 2), 1u);  // PCM
  EXPECT_EQ(Little(bytes, 22, 2), 1u);  // mono
  EXPECT_EQ(Little(bytes, 24, 4), 44100u);
  EXPECT_EQ(Little(bytes, 28, 4), 88200u);
  EXPECT_EQ(Little(bytes, 32, 2), 2u);
  EXPECT_EQ(Little(bytes, 34, 2), 16u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(Little(bytes, 40, 4), bytes.size() - 44);
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(Little(bytes, at, 2)));
  }
  return samples;
}

std::vector<Note> Notes(const std::vector<std::int16_t>& samples, std::size_t from,
                        std::size_t to) {
  std::vector<Note> notes;
  to = std::min(to, samples.size());
  // A single zero sample ends a note. Times count from the first sample, not from `from`.
  for (std::size_t i = from; i < to;) {
    if (samples[i] == 0) {
      ++i;
      continue;
    }
    std::size_t start = i, firstChange = 0, lastChange = 0;
    int changes = 0;
    for (++i; i < to && samples[i] != 0; ++i) {
      if ((samples[i] < 0) == (samples[i - 1] < 0)) continue;
      if (changes++ == 0) firstChange = i;
      lastChange = i;
    }
    // Sign changes lie half a period apart, so n changes span n - 1 halves: changes at samples 50,
    // 100 and 150 give 2 * 44100 / 2 / 100 = 441 Hz. With fewer than two there is nothing to
    // measure, and the result is 0.
    double frequency =
        changes > 1 ? (changes - 1) * kWavRate / 2 / double(lastChange - firstChange) : 0;
    notes.push_back({start / kWavRate, (i - start) / kWavRate, frequency});
  }
  return notes;
}

}  // namespace testing_machine
