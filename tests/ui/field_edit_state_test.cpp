/*
 * Checks the key handling behind an edit field as plain state, with no screen, keyboard or clock.
 * A FieldEditState is built from a length, option bits and a starting text, and keys go to Handle
 * one after another. The outcome of a key tells whether it left the text alone, changed it, was
 * refused, or ended the field with an exit code. Editing and word movement are tables of cases;
 * plain tests cover insert mode, cursor visibility and turning the final text into a number.
 */
#include "ui/field_edit_state.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "ui/field_options.hpp"

namespace ui {
namespace {

using Kind = KeyOutcome::Kind;

// The scan code may stay 0 for ordinary characters, which are recognised by their character code.
// It matters where two keys send the same character: '+' with scan 78 cuts the text and ends the
// field, while '+' with scan 13 is typed.
constexpr pc::KeyPress Char(char c, std::uint8_t scan = 0) {
  return {static_cast<std::uint8_t>(c), scan};
}
// A zero character code marks an extended key, and the scan code then tells which one. Shift-Tab
// shares scan 15 with Tab and differs from it by this zero.
constexpr pc::KeyPress Ext(std::uint8_t scan) {
  return {0, scan};
}

constexpr pc::KeyPress kEnter = Char('\r', 28);
constexpr pc::KeyPress kTab = Char('\t', 15);
constexpr pc::KeyPress kBackspace = Char('\b', 14);
constexpr pc::KeyPress kEsc = Char(27, 1);
constexpr pc::KeyPress kKeypadPlus = Char('+', 78);
constexpr pc::KeyPress kShiftTab = Ext(15);
constexpr pc::KeyPress kLeft = Ext(75);
constexpr pc::KeyPress kRight = Ext(77);
constexpr pc::KeyPress kIns = Ext(82);
constexpr pc::KeyPress kDel = Ext(83);
constexpr pc::KeyPress kCtrlLeft = Ext(115);
constexpr pc::KeyPress kCtrlRight = Ext(116);
constexpr pc::KeyPress kCtrlEnd = Ext(117);
constexpr pc::KeyPress kF10 = Ext(68);
constexpr pc::KeyPress kPgDn = Ext(81);
// Both bytes are zero, so there is no scan code to hand back as the exit code; the cases expect 2
// instead.
constexpr pc::KeyPress kCtrlBreak = Ext(0);

// This means that the text did not change, not that nothing happened: cursor movements report it
// too.
constexpr KeyOutcome kNone{};
constexpr KeyOutcome kChanged{Kind::kChanged};
constexpr KeyOutcome kRefused{Kind::kRefused};
// The exit codes in the cases are 0 for Enter, keypad plus and auto end, 9 for Tab, 15 for
// Shift-Tab, 2 for Ctrl-Break, and otherwise the extended key's scan code, such as 81 for PgDn.
constexpr KeyOutcome Ended(int code) {
  return {Kind::kEnded, code};
}

std::vector<pc::KeyPress> Typed(const std::string& text) {
  std::vector<pc::KeyPress> keys;
  for (char c : text) keys.push_back(Char(c));
  return keys;
}

struct EditCase {
  const char* name;
  int length;
  // The cases combine these bits: 0x8000 starts in insert mode, 0x0004 ends the field once its
  // last cell is typed, 0x0800 keeps extended keys and Tab from ending it, 0x0200 limits typing to
  // numbers, and 0x0300 together turn typing off.
  std::uint16_t options;
  std::string text;  // the starting text
  std::vector<pc::KeyPress> keys;
  std::string expectedText;
  int expectedCursor;
  KeyOutcome lastOutcome;  // of the last key
};

class FieldEditCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(FieldEditCases, KeysEditTheText) {
  const EditCase& c = GetParam();
  FieldEditState state(c.length, c.options, c.text);
  KeyOutcome outcome;
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    // A row whose field ends before its last key is a mistake in the table, so it stops here
    // instead of feeding keys to a finished field.
    ASSERT_NE(outcome.kind, Kind::kEnded) << "ended before key " << i;
    outcome = state.Handle(c.keys[i]);
  }
  EXPECT_EQ(state.text(), c.expectedText);
  EXPECT_EQ(state.cursor(), c.expectedCursor);
  EXPECT_EQ(outcome, c.lastOutcome);
}

const std::vector<pc::KeyPress> kAtoE = Typed("ABCDE");

// The cursor stays within the text, not the field: with "AB" in five cells, Right stops at 2.
// Insert pushes the tail right and drops what no longer fits, so Right and X turn a full "ABCD"
// into "AXBC" with the cursor on 2. Tab first moves to the end of the text and ends the field if
// it is already there; Shift-Tab does the same with cell 0. The numeric rows try '+' and ';'
// because they lie just outside the accepted codes ',' to ':'. A length of 0 makes a pure wait,
// which even Left ends.
INSTANTIATE_TEST_SUITE_P(
    Edits, FieldEditCases,
    ::testing::Values(
        EditCase{"OverwriteFillsTheFieldThenBeeps", 4, 0x4000, "", kAtoE, "ABCD", 4, kRefused},
        EditCase{"OverwriteReplacesInsideTheText", 5, 0x4000, "HELLO", Typed("J"), "JELLO", 1,
                 kChanged},
        EditCase{"AutoEndEndsOnTheLastCell", 4, 0x4004, "", Typed("ABCD"), "ABCD", 4, Ended(0)},
        EditCase{"InsertInAFullFieldLosesTheLast",
                 4,
                 0xC000,
                 "ABCD",
                 {kRight, Char('X')},
                 "AXBC",
                 2,
                 kChanged},
        EditCase{"InsertInAShortTextGrowsIt", 5, 0xC000, "AB", {Char('X')}, "XAB", 1, kChanged},
        EditCase{"InsAtTheStartOfAFieldSwitchesToInsert",
                 5,
                 0x4000,
                 "AB",
                 {kIns, Char('X')},
                 "XAB",
                 1,
                 kChanged},
        EditCase{
            "TypingAfterTheTextAppends", 5, 0xC000, "AB", {kTab, Char('C')}, "ABC", 3, kChanged},
        EditCase{"EscEmptiesTheFieldAndGoesOn",
                 5,
                 0x4000,
                 "HELLO",
                 {kRight, kRight, kEsc},
                 "",
                 0,
                 kChanged},
        EditCase{"KeypadPlusCutsAndEnds",
                 5,
                 0x4000,
                 "HELLO",
                 {kRight, kRight, kKeypadPlus},
                 "HE",
                 2,
                 Ended(0)},
        EditCase{"PlainPlusIsTyped", 5, 0x4000, "HELLO", {Char('+', 13)}, "+ELLO", 1, kChanged},
        EditCase{"EnterEnds", 5, 0x4000, "AB", {kRight, kEnter}, "AB", 1, Ended(0)},
        EditCase{"BackspaceRemovesTheCharacterBefore",
                 5,
                 0x4000,
                 "ABC",
                 {kTab, kBackspace},
                 "AB",
                 2,
                 kChanged},
        EditCase{"BackspaceAtCellZeroDoesNothing", 5, 0x4000, "ABC", {kBackspace}, "ABC", 0, kNone},
        EditCase{"DelRemovesTheCharacterAtTheCursor",
                 5,
                 0x4000,
                 "ABC",
                 {kRight, kDel},
                 "AC",
                 1,
                 kChanged},
        EditCase{"DelAtTheEndDoesNothing", 5, 0x4000, "ABC", {kTab, kDel}, "ABC", 3, kNone},
        EditCase{
            "CtrlEndCutsFromTheCursor", 5, 0x4000, "HELLO", {kRight, kCtrlEnd}, "H", 1, kChanged},
        EditCase{"LeftStopsAtCellZero", 5, 0x4000, "AB", {kRight, kLeft, kLeft}, "AB", 0, kNone},
        EditCase{"RightStopsAtTheEndOfTheText",
                 5,
                 0x4000,
                 "AB",
                 {kRight, kRight, kRight},
                 "AB",
                 2,
                 kNone},
        EditCase{"TabMovesToTheEndThenEnds", 5, 0x4000, "AB", {kTab, kTab}, "AB", 2, Ended(9)},
        EditCase{"ShiftTabMovesToCellZeroThenEnds",
                 5,
                 0x4000,
                 "AB",
                 {kRight, kShiftTab, kShiftTab},
                 "AB",
                 0,
                 Ended(15)},
        EditCase{"OtherExtendedKeysEnd", 5, 0x4000, "AB", {kPgDn}, "AB", 0, Ended(81)},
        EditCase{"CtrlBreakCountsAsTwo", 5, 0x4000, "AB", {kCtrlBreak}, "AB", 0, Ended(2)},
        EditCase{"NoExtendedExitRefusesF10", 5, 0x4800, "AB", {kF10}, "AB", 0, kRefused},
        EditCase{
            "NoExtendedExitRefusesTabAtTheEnd", 5, 0x4800, "AB", {kTab, kTab}, "AB", 2, kRefused},
        EditCase{"NoExtendedExitRefusesShiftTabAtTheStart",
                 5,
                 0x4800,
                 "AB",
                 {kShiftTab},
                 "AB",
                 0,
                 kRefused},
        EditCase{
            "NoExtendedExitRefusesCtrlBreak", 5, 0x4800, "AB", {kCtrlBreak}, "AB", 0, kRefused},
        EditCase{"NoExtendedExitStillEndsOnEnter", 5, 0x4800, "AB", {kEnter}, "AB", 0, Ended(0)},
        EditCase{"NumbersRefuseALetter", 5, 0x4200, "", Typed("1:A"), "1:", 2, kRefused},
        EditCase{"NumbersTakeTheirPunctuation", 6, 0x4200, "", Typed(",-./9:"), ",-./9:", 6,
                 kChanged},
        EditCase{"NumbersRefuseTheCodesAroundThem", 5, 0x4200, "", Typed("+;"), "", 0, kRefused},
        EditCase{"NoDigitsRefusesADigit", 5, 0x4D00, "", Typed("1"), "", 0, kRefused},
        EditCase{"NoDigitsTakesALetter", 5, 0x4D00, "", Typed("Y"), "Y", 1, kChanged},
        EditCase{"NoDigitsAnswerRefusesF10", 5, 0x4D00, "", {kF10}, "", 0, kRefused},
        EditCase{"ControlCodesAreTyped", 5, 0x4000, "", {Char(1, 30)}, "\x01", 1, kChanged},
        EditCase{"NoTypingIgnoresCharacterKeys",
                 5,
                 0x4300,
                 "AB",
                 {kEnter, kEsc, kTab, kBackspace, Char('X')},
                 "AB",
                 0,
                 kNone},
        EditCase{"NoTypingStillEditsWithExtendedKeys",
                 5,
                 0x4300,
                 "AB",
                 {kRight, kDel},
                 "A",
                 1,
                 kChanged},
        EditCase{"WaitEndsOnEnter", 0, 0x4000, "", {kEnter}, "", 0, Ended(0)},
        EditCase{"WaitEndsOnF10", 0, 0x4000, "", {kF10}, "", 0, Ended(68)},
        EditCase{"WaitEndsOnLeft", 0, 0x4000, "", {kLeft}, "", 0, Ended(75)},
        EditCase{"WaitEndsOnCtrlBreak", 0, 0x4000, "", {kCtrlBreak}, "", 0, Ended(2)},
        EditCase{"WaitRefusesACharacter", 0, 0x4000, "", {Char('A')}, "", 0, kRefused},
        EditCase{"WaitEndsOnTabAtItsEnd", 0, 0x4000, "", {kTab}, "", 0, Ended(9)},
        EditCase{"WaitWithoutExtendedExitRefusesF10", 0, 0x4800, "", {kF10}, "", 0, kRefused},
        EditCase{"FunctionKeyWaitIgnoresCharacters",
                 0,
                 0x4300,
                 "",
                 {kEnter, kEsc, Char('A')},
                 "",
                 0,
                 kNone},
        EditCase{"FunctionKeyWaitEndsOnPgDn", 0, 0x4300, "", {kEnter, kPgDn}, "", 0, Ended(81)}),
    [](const auto& instance) { return std::string(instance.param.name); });

struct WordCase {
  std::string text;
  int from;
  pc::KeyPress key;
  int expectedCursor;
};

class WordMoves : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordMoves, CtrlLeftAndCtrlRightGoByWords) {
  const WordCase& c = GetParam();
  FieldEditState state(20, 0x4000, c.text);
  for (int i = 0; i < c.from; ++i) state.Handle(kRight);
  ASSERT_EQ(state.cursor(), c.from);
  EXPECT_EQ(state.Handle(c.key), kNone);
  EXPECT_EQ(state.cursor(), c.expectedCursor) << c.text << " from " << c.from;
}

// A word starts at a non-blank that is at cell 0 or follows a blank, so a colon does not split
// one: "COPY A: B:" has starts at 0, 5 and 8. Ctrl-Left takes the nearest start before the cursor,
// or cell 0 if there is none, as in "  AB" from 2. Ctrl-Right takes the next start, or the end of
// the text with its trailing blanks: "AB   " from 0 gives 5.
INSTANTIATE_TEST_SUITE_P(
    Words, WordMoves,
    ::testing::Values(WordCase{"COPY A: B:", 6, kCtrlLeft, 5},   // inside
                      WordCase{"COPY A: B:", 5, kCtrlLeft, 0},   // at one
                      WordCase{"COPY A: B:", 4, kCtrlLeft, 0},   // blank
                      WordCase{"COPY A: B:", 10, kCtrlLeft, 8},  // at end
                      WordCase{"  AB", 2, kCtrlLeft, 0}, WordCase{"AB  CD", 3, kCtrlLeft, 0},
                      WordCase{"AB", 0, kCtrlLeft, 0}, WordCase{"COPY A: B:", 0, kCtrlRight, 5},
                      WordCase{"COPY A: B:", 4, kCtrlRight, 5},
                      WordCase{"COPY A: B:", 5, kCtrlRight, 8},
                      WordCase{"COPY A: B:", 8, kCtrlRight, 10},
                      WordCase{"AB   ", 0, kCtrlRight, 5}, WordCase{"AB  CD", 1, kCtrlRight, 4},
                      WordCase{"AB", 2, kCtrlRight, 2}));

// Ins flips two things at once: the mode, and the cursor's start line, which becomes 7 minus its
// old value. From 0 it goes to 7 and back to 0; from 5 it goes to 2.
TEST(FieldEditState, InsSwitchesTheModeAndTurnsTheCursorOver) {
  FieldEditState state(5, 0x4000, "");
  EXPECT_FALSE(state.insertMode());
  EXPECT_EQ(state.CursorStartLine(), 0);
  state.Handle(kIns);
  EXPECT_TRUE(state.insertMode());
  EXPECT_EQ(state.CursorStartLine(), 7);
  // The start line sits in the low three bits of the options, but the new mode is not written back
  // to them: bit 0x8000 is still clear although insertMode() is true.
  EXPECT_EQ(state.options(), 0x4007);
  state.Handle(kIns);
  EXPECT_FALSE(state.insertMode());
  EXPECT_EQ(state.CursorStartLine(), 0);
  FieldEditState line(5, 0x8005, "");
  EXPECT_TRUE(line.insertMode());
  line.Handle(kIns);
  EXPECT_EQ(line.CursorStartLine(), 2);
}

TEST(FieldEditState, TheCursorIsShownOnlyWhereTypingIsTaken) {
  EXPECT_TRUE(FieldEditState(5, 0x4000, "").ShowsCursor());
  EXPECT_TRUE(FieldEditState(5, 0x4200, "").ShowsCursor());
  EXPECT_FALSE(FieldEditState(5, 0x4300, "").ShowsCursor());
  EXPECT_FALSE(FieldEditState(0, 0x4000, "").ShowsCursor());
}

// A result of 0 stands both for a real zero and for text that is no number, so a caller who must
// tell them apart needs the text too. A sign or a blank spoils the number, while leading zeros do
// not: "007" gives 7.
TEST(FieldValue, DigitsBelow32768OnlyMakeANumber) {
  struct Case {
    const char* text;
    int value;
  };
  for (Case c : {Case{"123", 123}, Case{"32767", 32767}, Case{"0", 0}, Case{"007", 7},
                 Case{"32768", 0}, Case{"99999999999999999999", 0}, Case{"12A", 0}, Case{"-5", 0},
                 Case{" 5", 0}, Case{"", 0}}) {
    EXPECT_EQ(FieldValue(c.text), c.value) << c.text;
  }
}

}  // namespace
}  // namespace ui
