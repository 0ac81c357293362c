/*
 * Checks which notes a change of one clock position sets off and how they sound. Each step sets
 * the message status in the resident area and the switches in the shell, calls SoundClockChange
 * with a position and an hour, then collects what the test speaker recorded. The recording grows
 * throughout a test, so notes left uncollected after one step would be counted in the next.
 */
#include "signoff/clock_sounds.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "hardware/resident_layout.hpp"
#include "support/test_shell.hpp"

namespace signoff {
namespace {

using namespace std::chrono_literals;
using testing_machine::RecordedTone;

class ClockSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AttachArea();
    t.shell.state.visiblePage = 3;
  }
  void SetStatus(int status) {
    t.area.WriteAreaByte(pc::resident::kMessageStatus, static_cast<std::uint8_t>(status));
  }
  // The notes recorded since the last call, rests left out.
  std::vector<RecordedTone> NewNotes() {
    const std::vector<RecordedTone>& tones = t.test.speaker().tones();
    std::vector<RecordedTone> notes;
    for (std::size_t i = seen; i < tones.size(); ++i) {
      if (tones[i].frequencyHz > 0) notes.push_back(tones[i]);
    }
    // Moves past the rests as well, so the next call starts at the first tone not yet looked at.
    seen = tones.size();
    return notes;
  }

  testing_machine::TestShell t;
  std::size_t seen = 0;
};

TEST_F(ClockSoundsTest, TheMinuteBeepSoundsWhileMessagesAreDueByTheAlarmSwitch) {
  struct Case {
    int position, status, alarmOn;
    bool beeps;
  };
  // Status 3 beeps even with the alarm off, status 2 only with it on, and status 1 not at all.
  const Case cases[] = {
      {5, 2, 0, false}, {5, 2, 1, true},  {5, 3, 0, true},
      {5, 1, 1, false}, {4, 3, 1, false},  // only the units digit of the minutes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "p " << c.position << ", status " << c.status << ", alarm " << c.alarmOn);
    SetStatus(c.status);  // as the loader changes it, between two changes of the clock
    t.shell.signOff.clock.alarmOn = c.alarmOn;
    SoundClockChange(t.shell, c.position, 9);
    EXPECT_EQ(NewNotes().size(), c.beeps ? 2u : 0u);
  }
}

TEST_F(ClockSoundsTest, ChimeAndStrikeSoundAtTheHourOnlyWithTheScreenOnView) {
  struct Case {
    int visiblePage, position, chimeOn, strikeOn, hour;
    std::size_t notes;
  };
  // The chime gives 16 notes and the strike one for each hour, so 3 o'clock with both on gives 19.
  const Case cases[] = {
      {3, 2, 1, 1, 3, 16 + 3}, {3, 2, 0, 1, 12, 12},
      {3, 2, 1, 0, 5, 16},     {3, 2, 0, 1, 0, 0},  // midnight strikes no notes
      {1, 2, 1, 1, 3, 0},                           // the first clock pass of a visit
      {3, 1, 1, 1, 3, 0},
  };
  // Status 3 would beep at position 5 even with the alarm off, so the exact counts below also show
  // that positions 1 and 2 add no beep.
  SetStatus(3);  // the minute beep belongs to position 5 alone
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "page " << c.visiblePage << ", p " << c.position << ", chime " << c.chimeOn
                 << ", strike " << c.strikeOn << ", h " << c.hour);
    t.shell.state.visiblePage = c.visiblePage;
    t.shell.signOff.clock.chimeOn = c.chimeOn == 1;
    t.shell.signOff.clock.strikeOn = c.strikeOn == 1;
    SoundClockChange(t.shell, c.position, c.hour);
    EXPECT_EQ(NewNotes().size(), c.notes);
  }
}

// What each tune sounds like, in the background, so that the clock goes on meanwhile.
TEST_F(ClockSoundsTest, TheTunesSoundAsWrittenInTheBackground) {
  SetStatus(2);
  t.shell.signOff.clock.alarmOn = 1;
  SoundClockChange(t.shell, 5, 9);
  std::vector<RecordedTone> beep = NewNotes();
  ASSERT_EQ(beep.size(), 2u);
  for (const RecordedTone& note : beep) {
    EXPECT_NEAR(note.frequencyHz, 4186, 1);
    EXPECT_EQ(note.length, 125000us * 7 / 8);
  }
  // The second note starts 187.5 ms after the first: the full 125 ms of the note, of which 7/8
  // sounds, and a rest of 62.5 ms.
  EXPECT_EQ(beep[1].at - beep[0].at, 125ms + 62500us);

  t.shell.signOff.clock.chimeOn = 1;
  // Hour 0 has no strokes, so all the notes collected belong to the chime.
  SoundClockChange(t.shell, 2, 0);
  std::vector<RecordedTone> chime = NewNotes();
  ASSERT_EQ(chime.size(), 16u);
  const double firstPhrase[] = {220, 174.6, 196, 130.8};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(chime[i].frequencyHz, firstPhrase[i], 0.5) << i;
  EXPECT_EQ(chime[0].length, 750ms);
  EXPECT_EQ(chime[3].length, 750000us * 9 / 4);
  // The fourth note lasts 1687.5 ms and the rest 750 ms, so the fifth starts 2437.5 ms after it.
  EXPECT_EQ(chime[4].at - chime[3].at, 750000us * 9 / 4 + 750ms);  // the quarter rest

  t.shell.signOff.clock.chimeOn = 0;
  t.shell.signOff.clock.strikeOn = 1;
  SoundClockChange(t.shell, 2, 2);
  std::vector<RecordedTone> strike = NewNotes();
  ASSERT_EQ(strike.size(), 2u);
  // At 70 beats a minute two beats take about 1.714 s, of which 3/4, about 1.286 s, sounds.
  const auto halfNote = std::chrono::duration<double>(60.0 / 70 * 2);
  for (const RecordedTone& note : strike) {
    EXPECT_NEAR(note.frequencyHz, 87.3, 0.1);
    EXPECT_NEAR(std::chrono::duration<double>(note.length).count(), halfNote.count() * 3 / 4,
                0.001);
  }
  // The tunes last seconds, yet the test clock has not moved: no call waited for its notes to end.
  EXPECT_EQ(t.test.clock().Monotonic(), 0ns);
}

}  // namespace
}  // namespace signoff
