/*
 * Checks the rules that pick the next entry prompt and the tests a typed label or level must pass,
 * by calling the functions directly with no shell, screen or keyboard. The moves are rows of a
 * table that one loop compares with NextStep. The other two tests try values on both sides of what
 * is accepted. Nothing is shared between the tests, so their order does not matter.
 */
#include "editor/editor_steps.hpp"

#include <gtest/gtest.h>

#include "editor/entry_fields.hpp"

namespace editor {
namespace {

using state::CommandClass;
using Step = EditorStep;

// One expected move. In the table the class changes the outcome in two places, Back at the
// security level and an accepted Filespec; in the other rows it is just a sample value.
struct Transition {
  Step prompt;
  Answer answer;
  CommandClass specClass;
  Step next;
};

TEST(EditorStepsTest, EachEntryPromptLeadsWhereItShould) {
  constexpr CommandClass kProgram = CommandClass::kProgram;
  constexpr CommandClass kStatement = CommandClass::kBatchStatement;
  constexpr CommandClass kInternal = CommandClass::kInternalCommand;
  constexpr CommandClass kMenu = CommandClass::kMenuFile;
  const Transition table[] = {
      // Back goes to the previous prompt; behind a statement or internal command there was no
      // Volume label prompt to go back to.
      {Step::kTitle, Answer::kBack, kProgram, Step::kSelection},
      {Step::kFileSpec, Answer::kBack, kProgram, Step::kTitle},
      {Step::kVolumeLabel, Answer::kBack, kProgram, Step::kFileSpec},
      {Step::kSecurityLevel, Answer::kBack, kProgram, Step::kVolumeLabel},
      {Step::kSecurityLevel, Answer::kBack, kMenu, Step::kVolumeLabel},
      {Step::kSecurityLevel, Answer::kBack, kStatement, Step::kFileSpec},
      {Step::kSecurityLevel, Answer::kBack, kInternal, Step::kFileSpec},
      // Enter with a value the prompt takes.
      {Step::kTitle, Answer::kAccepted, kProgram, Step::kFileSpec},
      {Step::kTitle, Answer::kCleared, kProgram, Step::kDeleteEntry},
      {Step::kDeleteEntry, Answer::kAccepted, kProgram, Step::kWrite},
      {Step::kFileSpec, Answer::kAccepted, kProgram, Step::kVolumeLabel},
      {Step::kFileSpec, Answer::kAccepted, CommandClass::kBatchFile, Step::kVolumeLabel},
      {Step::kFileSpec, Answer::kAccepted, kStatement, Step::kSecurityLevel},
      {Step::kFileSpec, Answer::kAccepted, kInternal, Step::kSecurityLevel},
      {Step::kVolumeLabel, Answer::kAccepted, kProgram, Step::kSecurityLevel},
      {Step::kSecurityLevel, Answer::kAccepted, kProgram, Step::kWrite},
      // A refusal or another key asks again; not confirming a deletion returns to the title.
      {Step::kTitle, Answer::kAgain, kProgram, Step::kTitle},
      {Step::kDeleteEntry, Answer::kAgain, kProgram, Step::kTitle},
      {Step::kDeleteEntry, Answer::kBack, kProgram, Step::kTitle},
      {Step::kFileSpec, Answer::kAgain, kProgram, Step::kFileSpec},
      {Step::kVolumeLabel, Answer::kAgain, kProgram, Step::kVolumeLabel},
      {Step::kSecurityLevel, Answer::kAgain, kStatement, Step::kSecurityLevel},
  };
  // A mismatch does not stop the loop, so one run lists all the wrong rows. The enum numbers are
  // printed because a row has no name to find it by.
  for (const Transition& t : table) {
    EXPECT_EQ(NextStep(t.prompt, t.answer, t.specClass), t.next)
        << static_cast<int>(t.prompt) << " " << static_cast<int>(t.answer) << " "
        << static_cast<int>(t.specClass);
  }
}

TEST(EditorStepsTest, VolumeLabelsWithDelimitersOrAPointAreRefused) {
  // The second argument decides whether an empty label passes: kChecked refuses it, kUnchecked
  // takes it.
  constexpr std::uint8_t kChecked = 0xE4, kUnchecked = 0xF0;
  // These are refused even with kUnchecked, so the rule on characters holds whether or not the
  // label is checked.
  for (const char* label : {"MY DISK", "DATA.1", "A+B", "A,B", "X/Y"}) {
    EXPECT_FALSE(IsValidVolumeLabel(label, kUnchecked)) << label;
  }
  EXPECT_FALSE(IsValidVolumeLabel("", kChecked));
  EXPECT_TRUE(IsValidVolumeLabel("", kUnchecked));
  // A lone star meets the check without naming a disk.
  EXPECT_TRUE(IsValidVolumeLabel("*", kChecked));
  EXPECT_TRUE(IsValidVolumeLabel("PAYDISK", kChecked));
}

TEST(EditorStepsTest, SecurityLevelsAreZeroToNine) {
  // Both ends of the range are accepted; 10 and -1 are the nearest values outside it.
  EXPECT_TRUE(IsSecurityLevel(0));
  EXPECT_TRUE(IsSecurityLevel(9));
  EXPECT_FALSE(IsSecurityLevel(10));
  EXPECT_FALSE(IsSecurityLevel(-1));
}

}  // namespace
}  // namespace editor
