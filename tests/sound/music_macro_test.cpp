#include "sound/music_macro.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Duration = pc::Clock::Duration;

// Frequencies of equal temperament from C = 4186 Hz in octave 6.
constexpr double kC0 = 65.406, kC1 = 130.81, kG1 = 196.00, kC2 = 261.63, kCSharp2 = 277.18;
constexpr double kB1 = 246.94, kC3 = 523.25, kC6 = 4186.0, kB6 = 7902.1;
constexpr double kA1 = 220.0, kF1 = 174.61, kF0 = 87.307;

struct Expected {
  double frequencyHz;
  Duration duration;
};

struct Case {
  const char* macro;
  std::vector<std::string> inserted;
  std::vector<Expected> tones;
};

void ExpectTones(const Case& c) {
  SCOPED_TRACE(c.macro);
  pc::MusicState state;
  std::vector<pc::Tone> tones = pc::ParseMusicMacro(c.macro, c.inserted, state);
  ASSERT_EQ(tones.size(), c.tones.size());
  for (std::size_t i = 0; i < tones.size(); ++i) {
    SCOPED_TRACE("tone " + std::to_string(i));
    EXPECT_NEAR(tones[i].frequencyHz, c.tones[i].frequencyHz, c.tones[i].frequencyHz * 1e-4);
    // Within a microsecond: lengths like 240/70 s are rounded to the clock's nanoseconds.
    EXPECT_NEAR(tones[i].duration.count(), c.tones[i].duration.count(), 1000);
  }
}

TEST(MusicMacroTest, TheTunesOfTheMessageClasses) {
  const Case cases[] = {
      {"MBMLT120X", {"L4O0C"}, {{kC0, 500ms}}},
      {"MBMLT120X", {"L16O1C"}, {{kC1, 125ms}}},
      {"MBMLT120X", {"L16O1CG"}, {{kC1, 125ms}, {kG1, 125ms}}},
      {"MBMLT120X", {"L4O2C"}, {{kC2, 500ms}}},
  };
  for (const Case& c : cases) ExpectTones(c);
}

TEST(MusicMacroTest, TheClockTunes) {
  const Case cases[] = {
      // Minute beep: normal style sounds 7/8 of each sixteenth and rests the eighth left.
      {"MBMNT120O6L16CP32C",
       {},
       {{kC6, 109375us}, {0, 15625us}, {0, 62500us}, {kC6, 109375us}, {0, 15625us}}},
      // The first phrase of the chime: quarters at tempo 80, a C with two dots, a rest.
      {"MBMLT80O1L4AFGC..P4",
       {},
       {{kA1, 750ms}, {kF1, 750ms}, {kG1, 750ms}, {kC1, 1687500us}, {0, 750ms}}},
      // Hour strike at three o'clock: staccato half notes at tempo 70.
      {"MBMSL2T70O0X",
       {"FFF"},
       {{kF0, 1285714us},
        {0, 428572us},
        {kF0, 1285714us},
        {0, 428572us},
        {kF0, 1285714us},
        {0, 428572us}}},
  };
  for (const Case& c : cases) ExpectTones(c);
}

TEST(MusicMacroTest, NotesLengthsAndOctaves) {
  const Case cases[] = {
      {"MLO2C#", {}, {{kCSharp2, 500ms}}},
      {"MLO2C+", {}, {{kCSharp2, 500ms}}},
      {"MLO2D-", {}, {{kCSharp2, 500ms}}},
      {"MLO2C-", {}, {{kB1, 500ms}}},      // a flat C is the B below
      {"MLO2B#", {}, {{kC3, 500ms}}},      // a sharp B is the C above
      {"MLL4C.", {}, {{kC2 * 4, 750ms}}},  // octave 4 until an O says otherwise
      {"MLO2C..", {}, {{kC2, 1125ms}}},
      {"MLO2C8C", {}, {{kC2, 250ms}, {kC2, 500ms}}},  // a note's own length is for it alone
      {"MLT60O2C", {}, {{kC2, 1s}}},
      {"MLL4N1", {}, {{kC0, 500ms}}},
      {"MLN37N84", {}, {{kC3, 500ms}, {kB6, 500ms}}},
      {"MLN0", {}, {{0, 500ms}}},
      {"MLL8N1.", {}, {{kC0, 375ms}}},
      {"MLO2>C", {}, {{kC3, 500ms}}},
      {"MLO2<C", {}, {{kC1, 500ms}}},
      {"MLO0<C", {}, {{kC0, 500ms}}},  // no octave below 0
      {"MLO6>C", {}, {{kC6, 500ms}}},  // nor above 6
      {"MLP4P8.", {}, {{0, 500ms}, {0, 375ms}}},
      {"MNO2C", {}, {{kC2, 437500us}, {0, 62500us}}},
      {"MSO2C", {}, {{kC2, 375ms}, {0, 125ms}}},
      {"MNP4", {}, {{0, 500ms}}},  // a rest is silent for its whole length in any style
      {"ml t120 l4 o2 c", {}, {{kC2, 500ms}}},
      // An X string may hold an X of its own; it takes the next string.
      {"MLO2X", {"XC", "D"}, {{293.66, 500ms}, {kC2, 500ms}}},
      {"", {}, {}},
  };
  for (const Case& c : cases) ExpectTones(c);
}

TEST(MusicMacroTest, StateCarriesOverToTheNextMacro) {
  pc::MusicState state;
  EXPECT_EQ(state, (pc::MusicState{4, 4, 120, pc::Articulation::kNormal, false}));
  EXPECT_TRUE(pc::ParseMusicMacro("O3L8T60MSMB", {}, state).empty());
  EXPECT_EQ(state, (pc::MusicState{3, 8, 60, pc::Articulation::kStaccato, true}));
  std::vector<pc::Tone> tones = pc::ParseMusicMacro("C", {}, state);
  ASSERT_EQ(tones.size(), 2u);
  EXPECT_NEAR(tones[0].frequencyHz, kC1 * 4, 0.1);
  EXPECT_EQ(tones[0].duration + tones[1].duration, 500ms);
  pc::ParseMusicMacro("MF", {}, state);
  EXPECT_FALSE(state.background);
}

TEST(MusicMacroTest, BadMacrosChangeNothing) {
  const Case cases[] = {
      {"H", {}, {}},
      {"O7", {}, {}},
      {"O", {}, {}},
      {"L0", {}, {}},
      {"L65", {}, {}},
      {"T31", {}, {}},
      {"T256", {}, {}},
      {"N85", {}, {}},
      {"N", {}, {}},
      {"P0", {}, {}},
      {"P", {}, {}},
      {"MX", {}, {}},
      {"M", {}, {}},
      {"X", {}, {}},
      {"O0C-", {}, {}},
      {"O6B#", {}, {}},
      {"C65", {}, {}},
      {"C0", {}, {}},
      {"L99999999999999", {}, {}},
      {";", {}, {}},
      {"XX", {"C"}, {}},
      // A number does not run on from an inserted string into the macro.
      {"X6", {"L1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.macro);
    pc::MusicState state{2, 16, 200, pc::Articulation::kLegato, true};
    pc::MusicState before = state;
    std::string macro = std::string("O3L8T90MN") + c.macro;
    EXPECT_THROW(pc::ParseMusicMacro(macro, c.inserted, state), pc::MusicMacroError);
    EXPECT_EQ(state, before);
  }
}

TEST(MusicMacroTest, DotsCannotMakeANoteEndless) {
  pc::MusicState state;
  std::string longest = "T32L1C" + std::string(8, '.');  // 7.5 s times 1.5^8: 3 minutes
  EXPECT_EQ(pc::ParseMusicMacro(longest, {}, state).size(), 2u);
  EXPECT_THROW(pc::ParseMusicMacro("C" + std::string(2000, '.'), {}, state), pc::MusicMacroError);
}

}  // namespace
