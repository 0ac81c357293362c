/*
 * Plays tunes and tones through dos::Sound against a recording speaker and a clock that the test
 * moves by hand. A call that returns at once leaves the clock at zero, while a foreground tune
 * moves it by its own length, so the tests measure blocking without waiting. The recorded tones
 * give pitch, start and length.
 */
#include "dos/sound.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dos/run_error.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace std::chrono_literals;

class SoundTest : public ::testing::Test {
 protected:
  pc::Clock::Duration Now() { return test_.clock().Monotonic(); }
  const std::vector<testing_machine::RecordedTone>& Tones() { return test_.speaker().tones(); }

  // Declared before sound_, whose initializer takes the machine from it; members are built in
  // declaration order.
  testing_machine::TestMachine test_;
  dos::Sound sound_{test_.machine()};
};

TEST_F(SoundTest, ABackgroundTuneReturnsAtOnceAndSoundsForItsLength) {
  // X plays the string passed beside the macro. At T120 a quarter note (L4) lasts 60 / 120 s,
  // which is 500 ms, and ML holds it for the full length.
  sound_.PlayMusic("MBMLT120X", {"L4O0C"});
  EXPECT_EQ(Now(), 0ns);
  ASSERT_EQ(Tones().size(), 1u);
  EXPECT_NEAR(Tones()[0].frequencyHz, 65.41, 0.01);
  EXPECT_EQ(Tones()[0].length, 500ms);
  EXPECT_TRUE(sound_.Sounding());
  test_.clock().Advance(500ms);
  EXPECT_FALSE(sound_.Sounding());
}

TEST_F(SoundTest, AForegroundTuneReturnsWhenItHasSoundedAndLeavesTheKeysAlone) {
  test_.keyboard().Type("A");
  sound_.PlayMusic("MFMLT120L4O2CE");
  EXPECT_EQ(Now(), 1s);
  EXPECT_FALSE(sound_.Sounding());
  EXPECT_TRUE(test_.keyboard().KeyWaiting());
}

TEST_F(SoundTest, ATuneQueuedWhileAnotherSoundsStartsAfterIt) {
  sound_.PlayMusic("MBMLT120X", {"L4O2C"});
  test_.clock().Advance(200ms);
  sound_.PlayMusic("MBMLT120X", {"L16O1C"});
  ASSERT_EQ(Tones().size(), 2u);
  // The clock stood at 200 ms when the second tune was queued, yet it starts at 500 ms, where the
  // first one ends.
  EXPECT_EQ(Tones()[1].at, 500ms);
}

TEST_F(SoundTest, SettingsCarryOverFromOneTuneToTheNext) {
  sound_.PlayMusic("MBMLO3L8T60");
  sound_.PlayMusic("C");
  ASSERT_EQ(Tones().size(), 1u);
  EXPECT_NEAR(Tones()[0].frequencyHz, 523.25, 0.01);
  // T60 makes a quarter note one second, so the L8 kept from the first call gives 500 ms.
  EXPECT_EQ(Tones()[0].length, 500ms);
  EXPECT_EQ(Now(), 0ns);  // still in the background
}

TEST_F(SoundTest, ABadTuneIsAnIllegalFunctionCallAndSoundsNothing) {
  // The first macro has a valid note before its bad letter, so the empty recording shows that
  // nothing sounds until the whole string is accepted. The last one has an X with no string to
  // play.
  for (const char* macro : {"MBL4CZ", "MBO9C", "MBX"}) {
    try {
      sound_.PlayMusic(macro);
      ADD_FAILURE() << macro << " was played";
    } catch (const dos::RunError& error) {
      EXPECT_EQ(error.errorNumber(), dos::kIllegalFunctionCall) << macro;
    }
  }
  EXPECT_TRUE(Tones().empty());
}

TEST_F(SoundTest, ToneQueuesOneToneAndRefusesBadValues) {
  sound_.Tone(800, 222ms);
  ASSERT_EQ(Tones().size(), 1u);
  EXPECT_EQ(Tones()[0].frequencyHz, 800);
  EXPECT_EQ(Tones()[0].length, 222ms);
  for (auto [frequency, length] : {std::pair{-1.0, 10ms},
                                   {800.0, -1ms},
                                   {800.0, 2h},
                                   {std::numeric_limits<double>::infinity(), 10ms}}) {
    EXPECT_THROW(sound_.Tone(frequency, length), dos::RunError);
  }
  EXPECT_EQ(Tones().size(), 1u);
}

TEST_F(SoundTest, TheErrorBeepGivesWayToAPlayingTune) {
  sound_.PlayMusic("MBMLT120X", {"L4O0C"});
  sound_.ErrorBeep();
  EXPECT_EQ(Tones().size(), 1u);
  test_.clock().Advance(500ms);
  sound_.ErrorBeep();
  ASSERT_EQ(Tones().size(), 2u);
  // The PC timer runs at about 1193182 Hz, and divided by 20480 that gives 58.26 Hz.
  EXPECT_NEAR(Tones()[1].frequencyHz, 58.26, 0.01);  // timer divisor 20480
  EXPECT_EQ(Tones()[1].length, 70ms);
}

TEST_F(SoundTest, WithoutASoundDeviceTheErrorBeepRingsTheBell) {
  test_.speaker().SetHasDevice(false);
  sound_.ErrorBeep();
  EXPECT_EQ(test_.speaker().bells(), 1);
  EXPECT_TRUE(Tones().empty());
}

}  // namespace
