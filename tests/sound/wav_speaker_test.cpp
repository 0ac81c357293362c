/*
 * Plays macros and plain tones through a speaker that writes a WAV file, then reads the file back
 * and measures the notes in it. Time comes from a virtual clock that moves only when a test
 * advances it, so sounds started without an advance queue up behind each other. The file holds the
 * sounds and their rests, while longer quiet spells shrink to a fixed silence. The bell counter
 * shows when an alert could not go to the file. The last test covers how the settings choose a
 * speaker.
 */
#include "sound/internal/wav_speaker.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/music_macro.hpp"
#include "sound/speaker_factory.hpp"
#include "support/temporary_directory.hpp"
#include "support/test_machine.hpp"
#include "support/wav_file.hpp"

namespace {

using namespace std::chrono_literals;
using testing_machine::Note;
using testing_machine::Notes;
using testing_machine::ReadWav;
using testing_machine::TemporaryDirectory;

constexpr double kRate = testing_machine::kWavRate;

class WavSpeakerTest : public testing::Test {
 protected:
  // Plays one macro after another, as the shell does, with the state carried over.
  void PlayAll(pc::Speaker& speaker, const std::vector<std::string>& macros,
               const std::vector<std::string>& inserted = {}) {
    // The parser updates state_, so a later macro that is a bare C keeps the length, octave, tempo
    // and style set before it.
    for (const std::string& macro : macros)
      speaker.Play(pc::ParseMusicMacro(macro, inserted, state_));
  }

  // Times may be off by one sample, as lengths seldom fall on a whole one; the pitch may be off by
  // half a percent, which is 2.2 Hz at 440 Hz.
  void ExpectNote(const Note& note, double startSeconds, double seconds, double frequencyHz) {
    EXPECT_NEAR(note.startSeconds, startSeconds, 1 / kRate);
    EXPECT_NEAR(note.seconds, seconds, 1 / kRate);
    EXPECT_NEAR(note.frequencyHz, frequencyHz, frequencyHz * 0.005);
  }

  TemporaryDirectory directory_;
  std::filesystem::path file_ = directory_.path() / "sound.wav";
  testing_machine::VirtualClock clock_;
  pc::MusicState state_;
  int bells_ = 0;
  std::function<void()> bell_ = [this] { ++bells_; };
};

TEST_F(WavSpeakerTest, TheErrorTuneSoundsAtItsPitchForItsLength) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  PlayAll(speaker, {"MBMLT120X"}, {"L4O0C"});
  std::vector<Note> notes = Notes(ReadWav(file_));
  ASSERT_EQ(notes.size(), 1u);
  ExpectNote(notes[0], 0, 0.5, 65.41);
}

TEST_F(WavSpeakerTest, TheMinuteBeepIsTwoHighBeepsWithTheirRests) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  PlayAll(speaker, {"MBMNT120O6L16CP32C"});
  std::vector<std::int16_t> samples = ReadWav(file_);
  // At tempo 120 a sixteenth lasts 0.125 s and the P32 rest 0.0625 s. The total includes the
  // silent eighth of the last note, so a file cut off at the last sound would be too short.
  EXPECT_NEAR(samples.size() / kRate, 0.125 + 0.0625 + 0.125, 1 / kRate);
  std::vector<Note> notes = Notes(samples);
  ASSERT_EQ(notes.size(), 2u);
  ExpectNote(notes[0], 0, 0.109375, 4186);
  // The second beep starts after a full sixteenth and the rest: 0.125 + 0.0625 = 0.1875 s. It
  // sounds for 7/8 of 0.125 s.
  ExpectNote(notes[1], 0.1875, 0.109375, 4186);
}

TEST_F(WavSpeakerTest, ALegatoFifthChangesPitchWithoutAGap) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  PlayAll(speaker, {"MBMLT120X"}, {"L16O1CG"});
  std::vector<std::int16_t> samples = ReadWav(file_);
  ASSERT_EQ(Notes(samples).size(), 1u);  // no silence between the two notes
  std::size_t half = 5512;               // 0.125 s
  ExpectNote(Notes(samples, 0, half).at(0), 0, 0.125, 130.8);
  // Each half is measured alone because the joined stretch has two pitches. The start still counts
  // from the beginning of the file, not from the sample where the search begins.
  ExpectNote(Notes(samples, half).at(0), half / kRate, 0.125, 196.0);
}

// Two equal notes, then a rest as long as both, then one more: the rhythm must be in the file.
TEST_F(WavSpeakerTest, RestsAndTheGapsOfNormalAndStaccatoNotesAreInTheFile) {
  struct Case {
    const char* mode;
    double soundingPart;
  };
  for (const Case& c : {Case{"MN", 7.0 / 8}, Case{"MS", 3.0 / 4}, Case{"ML", 1}}) {
    SCOPED_TRACE(c.mode);
    // The speaker appends to a file it finds, so the file of the previous style must go or its
    // notes would be counted again.
    std::filesystem::remove(file_);
    pc::WavSpeaker speaker(clock_, file_, bell_);
    PlayAll(speaker, {std::string("MB") + c.mode + "T150O2L8CCP4C"});  // eighths of 0.2 s
    std::vector<std::int16_t> samples = ReadWav(file_);
    // Three eighths of 0.2 s and a quarter rest of 0.4 s make 1.0 s in every style; the style only
    // divides a note into sound and silence.
    EXPECT_NEAR(samples.size() / kRate, 1.0, 1 / kRate);  // the last note's gap too
    std::vector<Note> notes = Notes(samples);
    if (c.soundingPart == 1) {
      // Legato notes of one pitch join, as they sound.
      ASSERT_EQ(notes.size(), 2u);
      ExpectNote(notes[0], 0, 0.4, 261.6);
    } else {
      ASSERT_EQ(notes.size(), 3u);
      ExpectNote(notes[0], 0, 0.2 * c.soundingPart, 261.6);
      ExpectNote(notes[1], 0.2, 0.2 * c.soundingPart, 261.6);
    }
    // The last note comes after two eighths and the rest: 0.4 + 0.4 = 0.8 s.
    ExpectNote(notes.back(), 0.8, 0.2 * c.soundingPart, 261.6);
  }
}

TEST_F(WavSpeakerTest, ATuneQueuedWhileOneSoundsFollowsItWithoutABreak) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  // The clock stands still between the two macros, so the first note is still sounding when the
  // second arrives. Both are legato and of one pitch, so they show as one note of a second.
  PlayAll(speaker, {"MBMLT120L4O2C", "C"});
  std::vector<Note> notes = Notes(ReadWav(file_));
  ASSERT_EQ(notes.size(), 1u);
  ExpectNote(notes[0], 0, 1.0, 261.6);
}

TEST_F(WavSpeakerTest, ATuneAfterAQuietSpellComesAfterAShortMarkedSilence) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  PlayAll(speaker, {"MBMLT120L4O2C"});
  clock_.Advance(10s);  // not written: the file grows only while something plays
  PlayAll(speaker, {"C"});
  clock_.Advance(250ms);  // half of it sounded: still the same tune for a listener
  PlayAll(speaker, {"MSL2T70O0X"}, {"F"});
  std::vector<std::int16_t> samples = ReadWav(file_);
  double gap = std::chrono::duration<double>(pc::kSilenceBetweenTunes).count();
  // The first two notes last 0.5 s each. The third is a half note at tempo 70, 240 / 70 / 2 =
  // 1.714 s, counted with its staccato gap. Two samples are allowed because several lengths are
  // added up.
  EXPECT_NEAR(samples.size() / kRate, 0.5 + gap + 0.5 + 240.0 / 70 / 2, 2 / kRate);
  // The third tune begins after both half-second notes and the one marked silence, and the search
  // is split there so that its pitch is measured alone.
  auto thirdStart = static_cast<std::size_t>((1 + gap) * kRate);
  std::vector<Note> notes = Notes(samples, 0, thirdStart);
  ASSERT_EQ(notes.size(), 2u);
  ExpectNote(notes[0], 0, 0.5, 261.6);
  ExpectNote(notes[1], 0.5 + gap, 0.5, 261.6);
  EXPECT_NE(samples.at(thirdStart - 1), 0);  // no break before the third
  // Staccato sounds three quarters of the 1.714 s, about 1.286 s.
  ExpectNote(Notes(samples, thirdStart).at(0), 1 + gap, 240.0 / 70 / 2 * 3 / 4, 87.31);
}

TEST_F(WavSpeakerTest, SoundingGoesByTheClockAndQueuedTonesWait) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  EXPECT_FALSE(speaker.IsSounding());
  speaker.Beep(440, 500ms);
  speaker.Beep(440, 500ms);
  // The second beep waits for the first, so together they last until 1000 ms: at 999 ms there is
  // still sound, and at exactly 1000 ms it is over.
  clock_.Advance(999ms);
  EXPECT_TRUE(speaker.IsSounding());
  clock_.Advance(1ms);
  EXPECT_FALSE(speaker.IsSounding());
}

TEST_F(WavSpeakerTest, ALaterRunAppendsToTheSameFile) {
  {
    // The inner block ends the first speaker before the second one opens the same file, as two
    // runs of the program would.
    pc::WavSpeaker speaker(clock_, file_, bell_);
    speaker.Beep(440, 100ms);
  }
  pc::WavSpeaker speaker(clock_, file_, bell_);
  speaker.Alert({880, 100ms});
  std::vector<std::int16_t> samples = ReadWav(file_);
  // 100 ms are 4410 samples and the silence of 50 ms is 2205, so the second tone starts at 0.15 s.
  // The new speaker has played nothing yet and still sets itself apart from what the file already
  // held.
  ASSERT_EQ(samples.size(), 4410u + 2205u + 4410u);  // the runs apart by the marked silence
  std::vector<Note> notes = Notes(samples);
  ASSERT_EQ(notes.size(), 2u);
  ExpectNote(notes[0], 0, 0.1, 440);
  ExpectNote(notes[1], 0.15, 0.1, 880);
  EXPECT_EQ(bells_, 0);
}

TEST_F(WavSpeakerTest, NothingIsOpenedBeforeTheFirstSound) {
  pc::WavSpeaker speaker(clock_, file_, bell_);
  // HasDevice answers true until a first sound has tried the file and failed.
  EXPECT_TRUE(speaker.HasDevice());
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(WavSpeakerTest, AFileThatIsNotSuchAWavIsLeftAloneAndWarningsRingTheBell) {
  // One text is long enough to be taken for a header but has the wrong content; the other begins
  // like a WAV file and stops after four bytes.
  const std::string texts[] = {"my notes, not a WAV file at all: they must stay as they are.",
                               "RIFF"};
  for (const std::string& text : texts) {
    // The stream is a temporary, so the text is written out and the file closed before the speaker
    // looks at it.
    std::ofstream(file_, std::ios::binary) << text;
    pc::WavSpeaker speaker(clock_, file_, bell_);
    speaker.Beep(440, 100ms);
    speaker.Alert({58, 70ms});
    EXPECT_FALSE(speaker.HasDevice());
    std::ifstream in(file_, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
  }
  // One ring for each of the two alerts; the beeps that failed before them ring nothing.
  EXPECT_EQ(bells_, 2);
}

TEST_F(WavSpeakerTest, AFileThatCannotBeMadeIsNoDevice) {
  // The parent directory does not exist, and the speaker is not expected to make it.
  pc::WavSpeaker speaker(clock_, directory_.path() / "missing" / "sound.wav", bell_);
  speaker.Alert({58, 70ms});
  EXPECT_FALSE(speaker.HasDevice());
  EXPECT_EQ(bells_, 1);
}

TEST(SpeakerFactoryTest, TheEnvironmentOverridesTheConfigurationAndBadValuesAreRefused) {
  TemporaryDirectory home;
  testing_machine::VirtualClock clock;
  auto make = [&](std::string configured, std::optional<std::string> environment) {
    // The arguments are the configured value, the environment's value, the machine home, the clock
    // and an empty bell, which suffices because no alert is sounded here.
    return pc::MakeSpeaker({std::move(configured), std::move(environment), home.path(), clock, {}});
  };
  // The first case has both values and the environment wins; in the next one nullopt stands for an
  // unset variable, so the configured value counts.
  EXPECT_NE(dynamic_cast<pc::SilentSpeaker*>(make("alsa", "none").get()), nullptr);
  EXPECT_NE(dynamic_cast<pc::SilentSpeaker*>(make("none", std::nullopt).get()), nullptr);
  // A relative file lies in the machine home.
  make("none", "wav:out.wav")->Beep(440, 10ms);
  EXPECT_TRUE(std::filesystem::exists(home.path() / "out.wav"));
  EXPECT_THROW(make("alsa", "beep"), pc::SoundSettingError);
  // The prefix alone names no file, so it is refused like an unknown word.
  EXPECT_THROW(make("alsa", "wav:"), pc::SoundSettingError);
}

}  // namespace
