/*
 * Runs the field editor against a scripted keyboard, a test clock, a recorded speaker and video
 * memory held by the test shell. A test puts text on page 1, describes the field with SetField,
 * queues its keys and then calls Edit, which returns only when a key or a limit ends the field;
 * the script must therefore be complete beforehand. Callbacks queued between keys look at the
 * screen in the middle of an edit. Afterwards the result, the cells, the beeps and the time gone
 * by are compared. The last test covers what follows when a field is left for the sign-off screen.
 */
#include "ui/field_editor.hpp"

#include <gtest/gtest.h>

#include "support/test_shell.hpp"
#include "ui/screen_frame.hpp"

namespace ui {
namespace {

using namespace std::chrono_literals;

// A press is a character and a scan code; Ctrl+Break has zero for both, which no other key in
// these tests has.
constexpr pc::KeyPress kCtrlBreak{0, 0};
// Scan codes of keys without a character. When such a key ends a field, its scan code is the
// result's keyCode.
constexpr std::uint8_t kF10 = 68, kPgDn = 81, kIns = 82, kRight = 77;

// Fields on page 1, shown, with normal colours 7 on 1 and highlight 14: the edit attribute is
// 0x1E, the final one 0x17.
class FieldEditorTest : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kEditAttribute = 0x1E;
  static constexpr std::uint8_t kFinalAttribute = 0x17;

  void SetUp() override { t.ShowPage(1); }
  // Replaces the whole of `field` with the defaults for the present state. Colours or idle minutes
  // in the state must therefore be set before this call, and a notice limit or another colour in
  // `field` after it.
  void SetField(int row, int column, int length, std::uint16_t options = 0x4000) {
    field = DefaultFieldSettings(t.shell.state);
    field.row = row;
    field.column = column;
    field.length = length;
    field.options = options;
  }
  state::FieldResults Edit() { return FieldEditor(t.shell, field); }
  testing_machine::ScriptedKeyboard& keys() { return t.test.keyboard(); }
  // Rows and columns count from 1 as on the screen, hence the one taken off for the string index.
  // It reads page 1 whatever page is active.
  std::string Text(int row, int column, int length) {
    return t.test.Row(1, row).substr(static_cast<std::size_t>(column - 1),
                                     static_cast<std::size_t>(length));
  }
  std::uint8_t AttributeAt(int row, int column) { return t.test.CellAt(1, row, column).attribute; }
  pc::CursorShape Shape() { return t.test.video().Cursor(1); }
  // The cursor's 1-based column on its row; the row is checked where it matters.
  int CursorColumn() { return t.test.video().CursorColumn(1) + 1; }
  double Seconds() { return std::chrono::duration<double>(t.test.clock().Monotonic()).count(); }
  std::size_t Beeps() { return t.test.speaker().tones().size(); }

  testing_machine::TestShell t;
  state::FieldSettings field;
};

TEST_F(FieldEditorTest, TheStartingTextIsWhatTheFieldShowsUpToItsLastNonBlank) {
  t.test.Put(1, 10, 5, " AB", 0x07);  // a leading blank belongs to the text
  SetField(10, 5, 6);
  std::uint8_t editing = 0;
  int startColumn = 0, afterTab = 0;
  // A callback runs when the editor comes to it while asking for a key, so it sees the field as
  // drawn after all the keys before it.
  keys().Then([&] {
    startColumn = CursorColumn();
    editing = AttributeAt(10, 10);
  });
  // The first Tab moves the cursor behind the text: " AB" fills columns 5 to 7, so it lands on 8.
  // The second finds it already there and ends the field with key code 9.
  keys().Type("\t");
  keys().Then([&] { afterTab = CursorColumn(); });
  keys().Type("\t");
  const state::FieldResults& results = Edit();
  EXPECT_EQ(startColumn, 5);
  EXPECT_EQ(editing, kEditAttribute);  // the blanks after the text too
  EXPECT_EQ(afterTab, 8);
  EXPECT_EQ(results.keyCode, 9);
  EXPECT_EQ(results.text, " AB");
  EXPECT_EQ(Text(10, 5, 6), " AB   ");
  for (int column = 5; column <= 10; ++column) EXPECT_EQ(AttributeAt(10, column), kFinalAttribute);
  EXPECT_EQ(AttributeAt(10, 11), 0x07);  // nothing beyond the field
}

TEST_F(FieldEditorTest, TheFieldIsEditedOnThePageShownWhateverPageIsWrittenTo) {
  // Output now goes to page 2 while page 1 stays in view. Both pages hold different text in the
  // same cells, so an editor reading or writing the wrong one gives "NEW" or changes it.
  t.shell.state.activePage = 2;
  ApplyPages(t.shell);
  t.test.Put(1, 7, 1, "OLD");
  t.test.Put(2, 7, 1, "NEW");
  SetField(7, 1, 5);
  keys().Type("\tS\r");
  EXPECT_EQ(Edit().text, "OLDS");
  EXPECT_EQ(Text(7, 1, 5), "OLDS ");
  EXPECT_EQ(t.test.Row(2, 7).substr(0, 5), "NEW  ");
}

TEST_F(FieldEditorTest, ARightAlignedFieldReadsAndShowsItsTextAtTheRight) {
  t.test.Put(1, 5, 1, "  12");
  // The 0x0008 bit aligns the field to the right. The blanks before "12" are then padding and not
  // part of the text, unlike the leading blank in the first test.
  SetField(5, 1, 4, 0x4008);
  keys().Type("\r");
  const state::FieldResults& results = Edit();
  EXPECT_EQ(results.text, "12");
  EXPECT_EQ(results.value, 12);
  EXPECT_EQ(Text(5, 1, 4), "  12");
  EXPECT_EQ(AttributeAt(5, 1), kFinalAttribute);

  t.test.Put(1, 5, 1, "  12");
  SetField(5, 1, 4, 0x4008);
  std::string whileEditing;
  // Tab goes behind "12" and the 3 makes "123", which stands at the left during the edit and moves
  // right by one cell when the field ends.
  keys().Type("\t3");
  keys().Then([&] { whileEditing = Text(5, 1, 4); });
  keys().Type("\r");
  EXPECT_EQ(Edit().value, 123);
  EXPECT_EQ(whileEditing, "123 ");  // edited from the left
  EXPECT_EQ(Text(5, 1, 4), " 123");
}

TEST_F(FieldEditorTest, TheFieldValueComesFromTheFinalText) {
  struct Case {
    const char* typed;
    int value;
  };
  // The value is the text read as a number from 0 to 32767. One more than that, a letter among the
  // digits, a minus sign or no text at all gives 0, while the text itself is kept as typed.
  for (Case c : {Case{"123", 123}, Case{"32767", 32767}, Case{"32768", 0}, Case{"12A", 0},
                 Case{"-5", 0}, Case{"", 0}}) {
    SetField(3, 1, 6);
    keys().Type(std::string(c.typed) + "\r");
    const state::FieldResults& results = Edit();
    EXPECT_EQ(results.text, c.typed);
    EXPECT_EQ(results.value, c.value) << c.typed;
    // What is left in the cells would be the next round's starting text; the case that types
    // nothing would then return the old digits.
    t.test.Put(1, 3, 1, "      ");
  }
}

TEST_F(FieldEditorTest, TypingInOverwriteModeBeepsWhenTheFieldIsFull) {
  SetField(4, 1, 4);
  // The fourth letter fills the field without ending it. The E finds no room and is dropped with a
  // beep, and Return then ends the field with key code 0.
  keys().Type("ABCDE\r");
  const state::FieldResults& results = Edit();
  EXPECT_EQ(results.text, "ABCD");
  EXPECT_EQ(results.keyCode, 0);
  ASSERT_EQ(Beeps(), 1u);
  EXPECT_LT(t.test.speaker().tones()[0].frequencyHz, 100);  // the short low beep
}

TEST_F(FieldEditorTest, AutoEndEndsOnTheFourthKey) {
  SetField(4, 1, 4, 0x4004);
  keys().Type("ABCDE");
  const state::FieldResults& results = Edit();
  EXPECT_EQ(results.keyCode, 0);
  EXPECT_EQ(results.text, "ABCD");
  EXPECT_FALSE(keys().Empty());  // the E is left for whoever reads next
}

TEST_F(FieldEditorTest, EditsAreDrawnInTheEditAttributeAsTheyHappen) {
  t.test.Put(1, 6, 1, "HELLO");
  // The added 0x8000 starts the field in insert mode. Right moves the cursor onto the E, so the X
  // goes in before it and "HELLO" becomes "HXELLO".
  SetField(6, 1, 8, 0xC000);
  std::string afterInsert, afterEsc;
  std::uint8_t attribute = 0;
  keys().Extended(kRight);
  keys().Type("X");
  keys().Then([&] {
    afterInsert = Text(6, 1, 8);
    // Column 7 is the first blank behind the six letters, so this checks that the blank part of
    // the field is in the edit attribute too.
    attribute = AttributeAt(6, 7);
  });
  keys().Type("\x1b");
  keys().Then([&] { afterEsc = Text(6, 1, 8); });
  // The scan code 78 is what tells the keypad's plus from a typed one, which would be text.
  keys().Press({'+', 78});
  const state::FieldResults& results = Edit();
  EXPECT_EQ(afterInsert, "HXELLO  ");
  EXPECT_EQ(attribute, kEditAttribute);
  EXPECT_EQ(afterEsc, std::string(8, ' '));
  EXPECT_EQ(results.keyCode, 0);
  EXPECT_EQ(results.text, "");
}

TEST_F(FieldEditorTest, TheKeypadPlusCutsTheTextFromTheCursorAndEnds) {
  t.test.Put(1, 6, 1, "HELLO");
  SetField(6, 1, 5);
  // Two steps to the right put the cursor on the first L; the cut takes that letter and all after
  // it, leaving "HE". The key code is 0, the same as for Return.
  keys().Extended(kRight);
  keys().Extended(kRight);
  keys().Press({'+', 78});
  const state::FieldResults& results = Edit();
  EXPECT_EQ(results.keyCode, 0);
  EXPECT_EQ(results.text, "HE");
  EXPECT_EQ(Text(6, 1, 5), "HE   ");
}

TEST_F(FieldEditorTest, AFieldRunsOnPastColumn80OntoTheNextRow) {
  // Columns 70 to 80 of row 24 take 11 of the 20 characters, and the other 9 go to columns 1 to 9
  // of row 25. Column 10 is thus the first cell beyond the field.
  SetField(24, 70, 20);
  std::uint8_t lastOnRow25 = 0, pastTheField = 0;
  keys().Then([&] {
    lastOnRow25 = AttributeAt(25, 9);
    pastTheField = AttributeAt(25, 10);
  });
  keys().Type("ABCDEFGHIJKLMNOPQRST\r");
  EXPECT_EQ(Edit().text, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(Text(24, 70, 11), "ABCDEFGHIJK");
  EXPECT_EQ(Text(25, 1, 9), "LMNOPQRST");
  EXPECT_EQ(lastOnRow25, kEditAttribute);
  EXPECT_NE(pastTheField, kEditAttribute);
}

TEST_F(FieldEditorTest, AFieldEndingInTheLastCellOfTheScreenKeepsTheCursorOnIt) {
  // The field covers columns 71 to 80 of the last row. After the tenth letter there is no cell to
  // move on to, so the cursor stays on column 80.
  SetField(25, 71, 10);
  int row = 0, column = 0;
  keys().Type("ABCDEFGHIJ");
  keys().Then([&] {
    row = t.test.video().CursorRow(1) + 1;
    column = CursorColumn();
  });
  keys().Type("\r");
  EXPECT_EQ(Edit().text, "ABCDEFGHIJ");
  EXPECT_EQ(row, 25);
  EXPECT_EQ(column, 80);
}

TEST_F(FieldEditorTest, TheCursorShowsTheModeWhileWaitingAndIsHiddenAfter) {
  SetField(3, 1, 5);
  std::uint8_t overwrite = 99, insert = 99;
  keys().Then([&] { overwrite = Shape().startLine; });
  keys().Extended(kIns);
  keys().Then([&] { insert = Shape().startLine; });
  keys().Type("\r");
  Edit();
  EXPECT_EQ(overwrite, 0);
  EXPECT_EQ(insert, 7);
  EXPECT_EQ(Shape().startLine, 8);
}

TEST_F(FieldEditorTest, NoCursorIsShownForAWaitOrAFieldWithoutTyping) {
  // Length 0 is a plain wait for a key, and 0x0300 in the options makes a field of any length take
  // no typing.
  for (auto [length, options] : {std::pair{0, 0x4000}, std::pair{5, 0x4300}}) {
    t.shell.video.SetCursorShape(1, 8, 7);  // as the field before left it
    SetField(3, 1, length, static_cast<std::uint16_t>(options));
    std::uint8_t waiting = 0;
    keys().Then([&] { waiting = Shape().startLine; });
    keys().Extended(kPgDn);
    EXPECT_EQ(Edit().keyCode, kPgDn);
    EXPECT_EQ(waiting, 8) << "length " << length;
  }
}

TEST_F(FieldEditorTest, TheLockStatesFollowTheTopFourOptionBits) {
  struct Case {
    std::uint16_t options, inputOptions;
    pc::LockStates locks;
  };
  // The top four bits, from the highest down, stand for the four lock states in their order:
  // 0xA000 sets the first and the third. Input options are merged in first, so 0x4000 with 0x1000
  // sets the second and the fourth.
  for (Case c :
       {Case{0x4000, 0, {false, true, false, false}}, Case{0xA000, 0, {true, false, true, false}},
        Case{0x4000, 0x1000, {false, true, false, true}}, Case{0x0000, 0, {}}}) {
    // With all the locks on beforehand, one that the field failed to switch off would show.
    t.test.keyboard().SetLocks({true, true, true, true});
    t.shell.state.inputOptions = c.inputOptions;
    SetField(3, 1, 0, c.options);
    keys().Type("\r");
    Edit();
    EXPECT_EQ(t.test.keyboard().Locks(), c.locks) << std::hex << c.options;
  }
}

TEST_F(FieldEditorTest, InputOptionsAreAddedToTheCallersOptions) {
  t.shell.state.inputOptions = 0x0004;  // auto end everywhere
  SetField(3, 1, 2);
  keys().Type("AB");
  EXPECT_EQ(Edit().text, "AB");
}

TEST_F(FieldEditorTest, AWaitWithANoticeLimitEndsAfterItsSeconds) {
  // The script is empty, yet the wait does not fail: with a limit set, the test clock runs on to
  // it and the field ends with key code 1.
  SetField(3, 1, 0);
  field.noticeLimit = 3;
  EXPECT_EQ(Edit().keyCode, 1);
  EXPECT_DOUBLE_EQ(Seconds(), 3);
}

TEST_F(FieldEditorTest, EveryKeyRestartsTheLimitsEvenARefusedOne) {
  SetField(3, 1, 0);
  field.noticeLimit = 3;
  // The A comes at 2 seconds and the B at 4, each starting the 3 seconds anew, so the wait ends at
  // 7. Each refused letter also beeps.
  keys().Pause(2s);
  keys().Type("A");  // refused: a wait takes no text
  keys().Pause(2s);
  keys().Type("B");
  EXPECT_EQ(Edit().keyCode, 1);
  EXPECT_EQ(Beeps(), 2u);
  EXPECT_DOUBLE_EQ(Seconds(), 7);
}

TEST_F(FieldEditorTest, AFunctionKeyWaitIgnoresCharactersWithoutBeeping) {
  SetField(3, 1, 0, 0x4300);
  field.noticeLimit = 3;
  // PgDn arrives at 4 seconds, past the limit of 3 counted from the start. It is still received
  // because the ignored characters at 2 seconds restarted the limit.
  keys().Pause(2s);
  // The literal is split because a hex escape takes in every hex digit after it; in one piece, the
  // a and b would become part of the escape.
  keys().Type(
      "\r\x1b"
      "ab");
  keys().Pause(2s);
  keys().Extended(kPgDn);
  EXPECT_EQ(Edit().keyCode, kPgDn);
  EXPECT_EQ(Beeps(), 0u);
}

TEST_F(FieldEditorTest, TheNoticeLimitIsLookedAtBeforeTheIdleLimit) {
  t.shell.state.idleMinutes = 2;
  // Turns the idle minutes into the limit in seconds. Two minutes make 120, the same as the notice
  // limit below, and key code 1 instead of an exception shows which is looked at first.
  ResetFieldSettings(t.shell.state);
  SetField(3, 1, 4);
  field.noticeLimit = 120;
  EXPECT_EQ(Edit().keyCode, 1);
  EXPECT_DOUBLE_EQ(Seconds(), 120);
}

TEST_F(FieldEditorTest, TheIdleLimitLeavesForTheSignOffScreenWithTheSettingsReset) {
  for (int minutes : {1, 59, 60, 255}) {
    // The clock starts 30 seconds before the full hour, so every limit in the list runs across it.
    // The seconds expected below are those of one round, which relies on this call starting the
    // elapsed time anew.
    t.test.clock().Set({2026, 12, 22, 2, 9, 59, 30, 0});  // an hour's end comes first
    t.shell.state.idleMinutes = minutes;
    ResetFieldSettings(t.shell.state);
    t.test.Put(1, 3, 1, "AB  ");
    SetField(3, 1, 4, 0x4200);
    keys().Pause(10s);
    // The key at 10 seconds restarts the limit, so with one minute the field is left at 70
    // seconds. What was typed stays on the page in the final attribute although no result is
    // returned.
    keys().Type("1");
    // Set after SetField has made its copy, so the field is still drawn in colour 7. Only the
    // reset of the shared settings can bring this one back to 7.
    t.shell.state.field.colour = 17;  // as a message line in the error colour leaves them
    try {
      Edit();
      ADD_FAILURE() << "no idle limit";
    } catch (const IdleLimitReached& reached) {
      EXPECT_TRUE(reached.timedOut);
    }
    EXPECT_DOUBLE_EQ(Seconds(), 10 + 60.0 * minutes);
    EXPECT_EQ(Text(3, 1, 4), "1B  ");
    EXPECT_EQ(AttributeAt(3, 1), kFinalAttribute);
    EXPECT_EQ(t.shell.state.field.colour, 7);
  }
}

TEST_F(FieldEditorTest, CtrlBreakLeavesLikeTheIdleLimitUnlessExtendedKeysMayNotEnd) {
  SetField(3, 1, 5);
  keys().Press(kCtrlBreak);
  try {
    Edit();
    ADD_FAILURE() << "Ctrl+Break did not leave";
  } catch (const IdleLimitReached& reached) {
    EXPECT_FALSE(reached.timedOut);
  }

  // With these options a key without a character may not end the field. Ctrl+Break and F10 are
  // each refused with a beep, and the edit goes on to take the Y.
  SetField(3, 1, 5, 0x4D00);
  keys().Press(kCtrlBreak);
  keys().Pause(1s);  // a beep gives way to one still sounding
  keys().Extended(kF10);
  keys().Type("Y\r");
  EXPECT_EQ(Edit().text, "Y");
  EXPECT_EQ(Beeps(), 2u);
}

TEST_F(FieldEditorTest, TheSharedSettingsAreBackAtTheirDefaultsAfterEveryField) {
  t.shell.state.idleMinutes = 5;
  SetField(3, 1, 4, 0x8004);
  field.colour = 17;  // blinking white on blue: the field itself never blinks
  field.editColour = 28;
  field.noticeLimit = 6;
  state::FieldSettings& shared = t.shell.state.field;
  // Gives the shared settings values that all differ from the defaults, so that each one checked
  // below shows whether it was reset.
  shared = field;
  std::uint8_t editing = 0;
  keys().Then([&] { editing = AttributeAt(3, 1); });
  keys().Type("\r");
  Edit();
  // The 16 that stands for blinking is left out of both colours: 28 gives 12 on 1, which is 0x1C,
  // and 17 gives 1 on 1, which is 0x11.
  EXPECT_EQ(editing, 0x1C);
  EXPECT_EQ(AttributeAt(3, 1), 0x11);
  EXPECT_EQ(shared.options, 0x4000);
  EXPECT_EQ(shared.noticeLimit, 0);
  // Five idle minutes in seconds: the limit is worked out again from the state, not set to a fixed
  // number.
  EXPECT_EQ(shared.idleLimit, 300);
  EXPECT_EQ(shared.colour, 7);
  EXPECT_EQ(shared.editColour, 14);
  EXPECT_EQ(t.shell.state.outputColour, 7);
}

TEST_F(FieldEditorTest, AFailureInsideTheFieldStillResetsTheSettings) {
  SetField(3, 1, 4, 0x4200);
  t.shell.state.field.colour = 17;
  // No key and no limit is set, so the editor's first read throws. The reset must therefore also
  // happen when an exception passes through the editor.
  EXPECT_THROW(Edit(), testing_machine::ScriptExhausted);
  EXPECT_EQ(t.shell.state.field.colour, 7);
}

// Leaving for the sign-off screen signs the user off, by idle time or by key, and nobody twice.
TEST_F(FieldEditorTest, LeavingForTheSignOffScreenSignsTheUserOff) {
  using pc::SignEventKind;
  t.shell.state.signedOnUser = 4;
  t.shell.state.userLevel = 2;
  EXPECT_EQ(IdleLimitReached(true).Resume(t.shell), state::ScreenId::kSignOff);
  EXPECT_EQ(t.shell.state.signedOnUser, 0);
  t.shell.state.signedOnUser = 5;
  t.shell.state.userLevel = 0;
  EXPECT_EQ(IdleLimitReached(false).Resume(t.shell), state::ScreenId::kSignOff);
  EXPECT_EQ(IdleLimitReached(true).Resume(t.shell), state::ScreenId::kSignOff);
  // Three calls leave two events. Each carries the user and level from before the sign-off, and
  // the third call finds user 0 and so records nothing.
  EXPECT_EQ(t.test.signEvents(), (std::vector<pc::SignEvent>{{SignEventKind::kIdleSignOff, 4, 2},
                                                             {SignEventKind::kSignOff, 5, 0}}));
}

}  // namespace
}  // namespace ui
