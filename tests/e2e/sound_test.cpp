// What the shell sounds, as the WAV speaker writes it: daro on a machine home with a user
// signed on and DARO_SOUND naming a file, the tunes measured from that file.
#include <gtest/gtest.h>

#include "e2e/pty_terminal.hpp"
#include "hardware/resident_layout.hpp"
#include "home/state_file.hpp"
#include "support/wav_file.hpp"

namespace e2e {
namespace {

namespace layout = pc::resident;
using testing_machine::Note;

const char kF7[] = "\x1b[18~";

TEST(SoundTest, TwoNoticesInARowAreTwoNotesNotOneLongOne) {
  TemporaryHome home;
  ASSERT_TRUE(MakeDefaultHome(home));
  {
    pc::StateFile resident = pc::StateFile::Open(home.path() + "/resident.bin", layout::kFileSize);
    resident.bytes()[layout::kSignedOnUser] = 1;
    resident.bytes()[layout::UserLevelOffset(1)] = 3;
  }
  PtyTerminal terminal;
  terminal.Start({Binary("daro")},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION=1", "DARO_SOUND=wav:sound.wav",
                  "ECOMSPEC", "COMSPEC=C:\\COMMAND.COM", "JSPEC=C:\\QUEUE\\", "DSPEC=C:\\DARO\\"});
  ASSERT_TRUE(terminal.WaitForText("F10 Sign-Off")) << terminal.Screen();
  auto messageLineHas = [&](const std::string& text) {
    return terminal.WaitFor([&] { return terminal.Row(25).find(text) != std::string::npos; });
  };
  // The first notice is left to end by itself after its three seconds, so its tune has
  // sounded long before the second one is queued.
  terminal.Send(kF7);
  ASSERT_TRUE(messageLineHas("MSGQ Empty")) << terminal.Screen();
  ASSERT_TRUE(messageLineHas("F18 Execute")) << terminal.Screen();
  terminal.Send(kF7);
  ASSERT_TRUE(messageLineHas("MSGQ Empty")) << terminal.Screen();
  terminal.Send("\r");
  ASSERT_TRUE(messageLineHas("F18 Execute")) << terminal.Screen();

  // Each notice is a sixteenth C of octave 1, legato at tempo 120: 0.125 s at about 131 Hz.
  std::vector<Note> notes =
      testing_machine::Notes(testing_machine::ReadWav(home.path() + "/sound.wav"));
  ASSERT_EQ(notes.size(), 2u);
  for (const Note& note : notes) {
    EXPECT_NEAR(note.seconds, 0.125, 1 / testing_machine::kWavRate);
    EXPECT_NEAR(note.frequencyHz, 130.8, 1);
  }
  EXPECT_NEAR(notes[1].startSeconds - notes[0].startSeconds, 0.125 + 0.05,
              1 / testing_machine::kWavRate);
}

}  // namespace
}  // namespace e2e
