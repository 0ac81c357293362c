#include "sound/internal/alsa_speaker.hpp"

#include <gtest/gtest.h>

#include "support/test_machine.hpp"

namespace {

using namespace std::chrono_literals;

// ALSA's "null" device takes samples and plays them nowhere; a made-up name never opens. The
// sound card, whatever the machine has, is left alone.
constexpr const char* kNullDevice = "null";
constexpr const char* kNoDevice = "daro_test_no_such_device";

class AlsaSpeakerTest : public ::testing::Test {
 protected:
  testing_machine::VirtualClock clock_;
  int bells_ = 0;
  std::function<void()> bell_ = [this] { ++bells_; };
};

TEST_F(AlsaSpeakerTest, WithoutADeviceTheSpeakerIsSilentAndWarningsRingTheBell) {
  pc::AlsaSpeaker speaker(clock_, kNoDevice, bell_);
  EXPECT_TRUE(speaker.HasDevice());  // not tried before the first sound
  speaker.Alert({58, 70ms});
  EXPECT_FALSE(speaker.HasDevice());
  EXPECT_EQ(bells_, 1);
  speaker.Beep(440, 1s);  // dropped without waiting
  EXPECT_TRUE(speaker.IsSounding());
  clock_.Advance(1070ms);
  EXPECT_FALSE(speaker.IsSounding());
  speaker.Alert({58, 70ms});
  EXPECT_EQ(bells_, 2);
}

TEST_F(AlsaSpeakerTest, ADeviceThatOpensTakesTheToneAndTheThreadEndsDuringATune) {
  pc::AlsaSpeaker speaker(clock_, kNullDevice, bell_);
  speaker.Alert({58, 70ms});
  EXPECT_TRUE(speaker.HasDevice());
  EXPECT_EQ(bells_, 0);
  speaker.Beep(440, std::chrono::duration_cast<std::chrono::milliseconds>(pc::kLongestTone));
  // The destructor must not wait for the hour-long tone.
}

}  // namespace
