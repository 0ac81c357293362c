/*
 * Turns tones into samples and measures them: their number gives the length, their sign changes
 * the pitch, their size the volume. The tones of one call pass through a single generator in turn,
 * so a fraction of a sample or a wave position carried from one to the next shows in the joined
 * result.
 */
#include "sound/internal/square_wave.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace std::chrono_literals;

std::vector<std::int16_t> Render(const std::vector<pc::Tone>& tones, std::size_t piece = 1000) {
  pc::SquareWave wave;
  std::vector<std::int16_t> samples;
  std::vector<std::int16_t> buffer(piece);
  for (const pc::Tone& tone : tones) {
    wave.Start(tone);
    while (!wave.Done()) {
      // The last piece of a tone can be shorter than the buffer, so only the first count samples
      // are kept.
      std::size_t count = wave.Fill(buffer);
      samples.insert(samples.end(), buffer.begin(), buffer.begin() + count);
    }
  }
  return samples;
}

int SignChanges(const std::vector<std::int16_t>& samples) {
  int changes = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Zero counts as positive here, so pure silence gives no changes.
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++changes;
  }
  return changes;
}

TEST(SquareWaveTest, ATonesPitchLengthAndVolume) {
  std::vector<std::int16_t> samples = Render({{440, 1s}});
  ASSERT_EQ(samples.size(), 44100u);
  // 440 periods are 880 half-waves, with 879 changes between them; the margin of 1 covers the
  // edges.
  EXPECT_NEAR(SignChanges(samples), 880, 1);
  for (std::int16_t sample : samples) ASSERT_EQ(std::abs(sample), pc::kSquareAmplitude);
}

TEST(SquareWaveTest, LengthsDoNotDriftOverManyShortTones) {
  // A millisecond is 44.1 samples: the tenths must add up, not be dropped each time.
  std::vector<pc::Tone> tones(1000, pc::Tone{1000, 1ms});
  // 1000 * 44.1 = 44100; dropping the tenth each time would give 44000.
  EXPECT_EQ(Render(tones).size(), 44100u);
}

TEST(SquareWaveTest, ALegatoRunOfOneNoteIsOneUnbrokenWave) {
  // Rendered in odd pieces too: where a piece or a tone ends must not show in the wave.
  std::vector<std::int16_t> whole = Render({{261.63, 500ms}});
  EXPECT_EQ(Render({{261.63, 250ms}, {261.63, 250ms}}, 77), whole);
}

TEST(SquareWaveTest, RestsAndUnplayableTonesAreSilent) {
  const pc::Tone silent[] = {{0, 10ms},
                             {30000, 10ms},  // above what 44100 samples a second can carry
                             {-5, 10ms},
                             {std::numeric_limits<double>::quiet_NaN(), 10ms}};
  for (const pc::Tone& tone : silent) {
    std::vector<std::int16_t> samples = Render({tone});
    EXPECT_EQ(samples.size(), 441u);
    EXPECT_EQ(SignChanges(samples), 0) << tone.frequencyHz;
    for (std::int16_t sample : samples) ASSERT_EQ(sample, 0);
  }
  // A negative length must be done at once, without a single sample.
  EXPECT_TRUE(Render({{440, -1s}}).empty());
}

}  // namespace
