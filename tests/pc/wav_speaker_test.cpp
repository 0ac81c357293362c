/*
 * Tones and music macros are played on a WavSpeaker that writes to a file in a temporary
 * directory, and the tests then read that file back as 16-bit samples. The samples are split into
 * notes at the silences, so that the start, length and pitch of what was written can be compared
 * with musical arithmetic. The file is read while the speaker still exists, so its header and data
 * must agree after a sound, not just at destruction. Time comes from a virtual clock, and a
 * counting callback shows when a warning fell back to the bell. The last test checks how settings
 * choose the speaker.
 */
#include "pc/wav_speaker.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/music_macro.hpp"
#include "pc/speaker_factory.hpp"
#include "support/temporary_directory.hpp"
#include "support/test_machine.hpp"

namespace {

using namespace std::chrono_literals;
using testing_machine::TemporaryDirectory;

constexpr double kRate = 44100;

// Reads from the highest byte down, as WAV stores numbers low byte first: the bytes 44 AC in
// hexadecimal give 0xAC44, which is 44100. The caller must see to it that at + size stays within
// the bytes.
std::uint32_t Little(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

// Reads a WAV file as the speaker must write it, checking every header field on the way.
std::vector<std::int16_t> ReadWav(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples;
  EXPECT_GE(bytes.size(), 44u);
  // The expectation above records a failure but lets the function go on, and with fewer than 44
  // bytes the header reads below would run past the end.
  if (bytes.size() < 44) return samples;
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Little(bytes, 16, 4), 16u);
  EXPECT_EQ(Little(bytes, 20, 2), 1u);  // PCM
  EXPECT_EQ(Little(bytes, 22, 2), 1u);  // mono
  EXPECT_EQ(Little(bytes, 24, 4), 44100u);
  // Bytes per second: 44100 samples of 2 bytes.
  EXPECT_EQ(Little(bytes, 28, 4), 88200u);
  EXPECT_EQ(Little(bytes, 32, 2), 2u);
  EXPECT_EQ(Little(bytes, 34, 2), 16u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  EXPECT_EQ(Little(bytes, 40, 4), bytes.size() - 44);
  // The bound at + 1 keeps an odd last byte from being read as half a sample.
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(Little(bytes, at, 2)));
  }
  return samples;
}

// A stretch of sound between silences, as a listener would time and pitch it.
struct Note {
  double startSeconds;
  double seconds;
  double frequencyHz;  // from the sign changes, first to last
};

// Takes a run of samples other than exactly 0 as one note, within the window from..to. Start times
// count from the beginning of the file, not of the window. Two tones without a zero between them
// come out as one note, so such tests pass a window for each tone.
std::vector<Note> Notes(const std::vector<std::int16_t>& samples, std::size_t from = 0,
                        std::size_t to = SIZE_MAX) {
  std::vector<Note> notes;
  to = std::min(to, samples.size());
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
    // Between the first and the last of n sign changes lie n - 1 half periods. Changes at samples
    // 50, 100 and 150 give 2 * 44100 / 2 / 100 = 441 Hz. With fewer than two changes there is
    // nothing to measure and the result is 0.
    double frequency =
        changes > 1 ? (changes - 1) * kRate / 2 / double(lastChange - firstChange) : 0;
    notes.push_back({start / kRate, (i - start) / kRate, frequency});
  }
  return notes;
}

class WavSpeakerTest : public testing::Test {
 protected:
  // Plays one macro after another, as the shell does, with the state carried over.
  void PlayAll(pc::Speaker& speaker, const std::vector<std::string>& macros,
               const std::vector<std::string>& inserted = {}) {
    for (const std::string& macro : macros)
      speaker.Play(pc::ParseMusicMacro(macro, inserted, state_));
  }

  // Times may be off by one sample, the pitch by half a percent.
  void ExpectNote(const Note& note, double startSeconds, double seconds, double frequencyHz) {
    EXPECT_NEAR(note.startSeconds, startSeconds, 1 / kRate);
    EXPECT_NEAR(note.seconds, seconds, 1 / kRate);
    EXPECT_NEAR(note.frequencyHz, frequencyHz, frequencyHz * 0.005);
  }

  // Must be declared before file_, whose initialiser uses its path.
  TemporaryDirectory directory_;
  std::filesystem::path file_ = directory_.path() / "sound.wav";
  testing_machine::VirtualClock clock_;
  pc::MusicState state_;
  int bells_ = 0;
  std::function<void()> bell_ = [this] { ++bells_; };
};

TEST_F(WavSpeakerTest, TheErrorTuneSoundsAtItsPitchForItsLength) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  // X plays the inserted string. At 120 quarter notes a minute L4 lasts 0.5 s, and ML leaves no
  // rest after it.
  PlayAll(speaker, {"MBMLT120X"}, {"L4O0C"});
  std::vector<Note> notes = Notes(ReadWav(file_));
  ASSERT_EQ(notes.size(), 1u);
  ExpectNote(notes[0], 0, 0.5, 65.41);
}

TEST_F(WavSpeakerTest, TheMinuteBeepIsTwoHighBeepsWithTheirRests) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  PlayAll(speaker, {"MBMNT120O6L16CP32C"});
  std::vector<std::int16_t> samples = ReadWav(file_);
  // At T120 a sixteenth lasts 0.125 s and the P32 rest 0.0625 s. MN sounds 7/8 of a note, 0.109375
  // s, so the second beep starts at 0.125 + 0.0625 = 0.1875 s.
  EXPECT_NEAR(samples.size() / kRate, 0.125 + 0.0625 + 0.125, 1 / kRate);
  std::vector<Note> notes = Notes(samples);
  ASSERT_EQ(notes.size(), 2u);
  ExpectNote(notes[0], 0, 0.109375, 4186);
  ExpectNote(notes[1], 0.1875, 0.109375, 4186);
}

TEST_F(WavSpeakerTest, ALegatoFifthChangesPitchWithoutAGap) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  PlayAll(speaker, {"MBMLT120X"}, {"L16O1CG"});
  std::vector<std::int16_t> samples = ReadWav(file_);
  ASSERT_EQ(Notes(samples).size(), 1u);  // no silence between the two notes
  // 0.125 * 44100 is 5512.5, cut to a whole sample; the half sample lost is within the tolerance
  // of ExpectNote.
  std::size_t half = 5512;               // 0.125 s
  ExpectNote(Notes(samples, 0, half).at(0), 0, 0.125, 130.8);
  ExpectNote(Notes(samples, half).at(0), half / kRate, 0.125, 196.0);
}

TEST_F(WavSpeakerTest, TunesFollowEachOtherWithoutTheGapsBetweenThem) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  PlayAll(speaker, {"MBMLT120L4O2C"});
  // These ten idle seconds must not appear in the file: the second tune is expected right at
  // sample 22050, 0.5 s in.
  clock_.Advance(10s);
  PlayAll(speaker, {"MSL2T70O0X"}, {"F"});
  std::vector<std::int16_t> samples = ReadWav(file_);
  EXPECT_NEAR(samples.size() / kRate, 0.5 + 240.0 / 70 / 2, 2 / kRate);
  ExpectNote(Notes(samples, 0, 22050).at(0), 0, 0.5, 261.6);
  // A half note at T70 lasts 240 / 70 / 2 = 1.714 s, and MS sounds three quarters of it, about
  // 1.286 s.
  ExpectNote(Notes(samples, 22050).at(0), 0.5, 240.0 / 70 / 2 * 3 / 4, 87.31);
}

TEST_F(WavSpeakerTest, SoundingGoesByTheClockAndQueuedTonesWait) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  EXPECT_FALSE(speaker.IsSounding());
  speaker.Beep(440, 500ms);
  // Queued behind the first tone, so the sound ends at 1000 ms: still on at 999 ms, off at exactly
  // 1000.
  speaker.Beep(440, 500ms);
  clock_.Advance(999ms);
  EXPECT_TRUE(speaker.IsSounding());
  clock_.Advance(1ms);
  EXPECT_FALSE(speaker.IsSounding());
}

TEST_F(WavSpeakerTest, ALaterRunAppendsToTheSameFile) {
  {
    // The inner scope destroys this speaker before the next one opens the file.
    pc::WavSpeaker speaker(clock_, file_, bell_);
    speaker.Beep(440, 100ms);
  }
  pc::WavSpeaker speaker(clock_, file_, bell_);
  speaker.Alert({880, 100ms});
  std::vector<std::int16_t> samples = ReadWav(file_);
  // Two tones of 0.1 s at 4410 samples each. The alert goes into the file too, which is why the
  // bell count stays 0.
  ASSERT_EQ(samples.size(), 8820u);
  ExpectNote(Notes(samples, 0, 4410).at(0), 0, 0.1, 440);
  ExpectNote(Notes(samples, 4410).at(0), 0.1, 0.1, 880);
  EXPECT_EQ(bells_, 0);
}

TEST_F(WavSpeakerTest, NothingIsOpenedBeforeTheFirstSound) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  EXPECT_TRUE(speaker.HasDevice());
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(WavSpeakerTest, AFileThatIsNotSuchAWavIsLeftAloneAndWarningsRingTheBell) {
  // One text is longer than the 44 bytes of a header, the other shorter, so both a wrong header
  // and a cut-off one are met.
  const std::string texts[] = {"my notes, not a WAV file at all: they must stay as they are.",
                               "RIFF"};
  for (const std::string& text : texts) {
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the speaker looks at it.
    std::ofstream(file_, std::ios::binary) << text;
    pc::WavSpeaker speaker(clock_, file_, bell_);
    speaker.Beep(440, 100ms);
    speaker.Alert({58, 70ms});
    EXPECT_FALSE(speaker.HasDevice());
    std::ifstream in(file_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
  // One ring per text, from the alert; the plain beep is dropped without ringing.
  EXPECT_EQ(bells_, 2);
}

TEST_F(WavSpeakerTest, AFileThatCannotBeMadeIsNoDevice) {
  // The parent directory does not exist, so creating the file fails. The device is asked about
  // after a sound, since nothing is opened earlier.
  pc::WavSpeaker speaker(clock_, directory_.path() / "missing" / "sound.wav", bell_);
  speaker.Alert({58, 70ms});
  EXPECT_FALSE(speaker.HasDevice());
  EXPECT_EQ(bells_, 1);
}

TEST(SpeakerFactoryTest, TheEnvironmentOverridesTheConfigurationAndBadValuesAreRefused) {
  TemporaryDirectory home;
  testing_machine::VirtualClock clock;
  auto make = [&](std::string configured, std::optional<std::string> environment) {
    return pc::MakeSpeaker({std::move(configured), std::move(environment), home.path(), clock, {}});
  };
  // The temporary speaker lives to the end of the full expression, long enough for the cast to
  // inspect it.
  EXPECT_NE(dynamic_cast<pc::SilentSpeaker*>(make("alsa", "none").get()), nullptr);
  EXPECT_NE(dynamic_cast<pc::SilentSpeaker*>(make("none", std::nullopt).get()), nullptr);
  // A relative file lies in the machine home.
  make("none", "wav:out.wav")->Beep(440, 10ms);
  EXPECT_TRUE(std::filesystem::exists(home.path() / "out.wav"));
  EXPECT_THROW(make("alsa", "beep"), pc::SoundSettingError);
  // A wav setting without a file name is refused as well as an unknown word.
  EXPECT_THROW(make("alsa", "wav:"), pc::SoundSettingError);
}

}  // namespace
