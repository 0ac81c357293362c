/*
 * Checks how the bytes a terminal sends become PC key presses, each a character paired with a scan
 * code. Most tests are tables: ExpectDecodes runs each row through Decode, which gives a fresh
 * decoder all the bytes at time 0 and then calls Expire a second later to flush what is still
 * pending. The tests about quiet time drive Feed, Deadline and Expire by hand, because there the
 * result depends on the gap between bytes. The last test hands decoded keys to KeyName, so that
 * the two tables of codes cannot drift apart.
 */
#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "hardware/key_names.hpp"

namespace {

using namespace std::chrono_literals;
using Codes = std::vector<std::pair<int, int>>;  // (character, scan): readable in failures
// Kept as a separate string because a hex escape takes in every hex digit after it: "\x1b1" would
// be one oversized character, not ESC and '1'.
const std::string kEsc = "\x1b";

Codes CodesOf(const std::vector<pc::KeyPress>& keys) {
  Codes codes;
  for (pc::KeyPress key : keys) codes.emplace_back(key.character, key.scan);
  return codes;
}

// Feeds `bytes` as one burst, then lets the terminal go quiet.
Codes Decode(const std::string& bytes) {
  // A new decoder for each call, so an unfinished sequence in one row cannot change the next.
  pc::KeyDecoder decoder;
  std::vector<pc::KeyPress> keys;
  for (char c : bytes) {
    // char may be signed; the cast turns a byte such as 0xC3 back into 195 instead of a negative
    // number.
    auto more = decoder.Feed(static_cast<std::uint8_t>(c), 0ms);
    keys.insert(keys.end(), more.begin(), more.end());
  }
  // One second is far beyond kEscapeWait, so a lone ESC becomes a key here and a half-received
  // sequence is given up.
  auto more = decoder.Expire(1s);
  keys.insert(keys.end(), more.begin(), more.end());
  // Every row also checks that the decoder ends idle, with no bytes held and no deadline to wait
  // for.
  EXPECT_EQ(decoder.PendingBytes(), 0u) << "bytes left over";
  EXPECT_FALSE(decoder.Deadline());
  return CodesOf(keys);
}

// `bytes` is a std::string rather than a C string so that a row can hold a NUL, as Ctrl+Space
// does.
struct Case {
  const char* what;
  std::string bytes;
  Codes keys;
};

void ExpectDecodes(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.what;
}

// Shift changes the character but not the scan code: '1' and '!' both carry 2. Ctrl+letter gives
// the control code with the letter's own scan code, so byte 4 is {4, 32}, the key D. Byte 3 is the
// exception and becomes {0, 0}.
TEST(KeyDecoder, CharacterKeysCarryTheScanCodeOfTheirKey) {
  ExpectDecodes({
      {"small letter", "a", {{'a', 30}}},
      {"capital", "Z", {{'Z', 44}}},
      {"digits", "10", {{'1', 2}, {'0', 11}}},
      {"shifted digits", "!)", {{'!', 2}, {')', 11}}},
      {"punctuation",
       "-=[];'`\\,./",
       {{'-', 12},
        {'=', 13},
        {'[', 26},
        {']', 27},
        {';', 39},
        {'\'', 40},
        {'`', 41},
        {'\\', 43},
        {',', 51},
        {'.', 52},
        {'/', 53}}},
      {"shifted punctuation",
       "_+{}:\"~|<>?",
       {{'_', 12},
        {'+', 13},
        {'{', 26},
        {'}', 27},
        {':', 39},
        {'"', 40},
        {'~', 41},
        {'|', 43},
        {'<', 51},
        {'>', 52},
        {'?', 53}}},
      {"space", " ", {{' ', 57}}},
      {"Enter", "\r", {{13, 28}}},
      {"Backspace as DEL and as BS", "\x7f\b", {{8, 14}, {8, 14}}},
      {"Tab", "\t", {{9, 15}}},
      {"Ctrl+C is Ctrl+Break", "\x03", {{0, 0}}},
      {"Ctrl+letters", "\x01\x04\x1a", {{1, 30}, {4, 32}, {26, 44}}},
      {"Ctrl+Space", std::string(1, '\0'), {{0, 3}}},
      {"Ctrl+backslash", "\x1c", {{28, 43}}},
  });
}

// The modifier parameter is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4, Meta 8. So 6 is
// Shift+Ctrl and counts as Ctrl, 8 has all of the first three and counts as Alt, and 9 is Meta.
// For F1 the scan code goes from 59 to 84, 94 or 104 with Shift, Ctrl or Alt.
TEST(KeyDecoder, XtermFunctionAndCursorKeys) {
  ExpectDecodes({
      {"F1..F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {{0, 59}, {0, 60}, {0, 61}, {0, 62}}},
      {"F5..F10", "\x1b[15~\x1b[17~\x1b[21~", {{0, 63}, {0, 64}, {0, 68}}},
      {"F11 F12", "\x1b[23~\x1b[24~", {{0, 133}, {0, 134}}},
      {"Shift+F1, F5, F10", "\x1b[1;2P\x1b[15;2~\x1b[21;2~", {{0, 84}, {0, 88}, {0, 93}}},
      {"Ctrl+F1, F10", "\x1b[1;5P\x1b[21;5~", {{0, 94}, {0, 103}}},
      {"Alt+F1, F10", "\x1b[1;3P\x1b[21;3~", {{0, 104}, {0, 113}}},
      {"Meta counts as Alt", "\x1b[1;9P", {{0, 104}}},
      {"Alt wins over Ctrl over Shift", "\x1b[1;8P\x1b[1;6P", {{0, 104}, {0, 94}}},
      {"F11 F12 modified",
       "\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~\x1b[24;3~",
       {{0, 135}, {0, 136}, {0, 137}, {0, 138}, {0, 139}, {0, 140}}},
      {"old xterm modifier in SS3", "\x1bO2P\x1bO5R", {{0, 84}, {0, 96}}},
      {"arrows, both modes",
       "\x1b[A\x1b[B\x1b[C\x1b[D\x1bOA\x1bOD",
       {{0, 72}, {0, 80}, {0, 77}, {0, 75}, {0, 72}, {0, 75}}},
      {"Home End", "\x1b[H\x1b[F\x1bOH\x1bOF", {{0, 71}, {0, 79}, {0, 71}, {0, 79}}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {{0, 82}, {0, 83}, {0, 73}, {0, 81}}},
      {"Ctrl navigation",
       "\x1b[1;5D\x1b[1;5C\x1b[1;5F\x1b[6;5~\x1b[1;5H\x1b[5;5~\x1b[1;5A\x1b[1;5B",
       {{0, 115}, {0, 116}, {0, 117}, {0, 118}, {0, 119}, {0, 132}, {0, 141}, {0, 145}}},
      {"Shift leaves arrows alone", "\x1b[1;2A", {{0, 72}}},
      {"Alt+Up", "\x1b[1;3A", {{0, 152}}},
      {"Shift+Tab", "\x1b[Z", {{0, 15}}},
      {"keypad in application mode",
       "\x1bOk\x1bOm\x1bOj\x1bOM\x1bOp\x1bOy",
       {{'+', 78}, {'-', 74}, {'*', 55}, {13, 28}, {'0', 82}, {'9', 73}}},
      {"keys in a row", "ab\x1b[Ac", {{'a', 30}, {'b', 48}, {0, 72}, {'c', 46}}},
  });
}

// F1 to F10 run in step within each modifier: Ctrl+F5 is 94 + 4 = 98 and Alt+F8 is 104 + 7 = 111.
TEST(KeyDecoder, TmuxAndScreenForms) {
  ExpectDecodes({
      {"Home End as numbers", "\x1b[1~\x1b[4~", {{0, 71}, {0, 79}}},
      {"Shift+F2", "\x1b[1;2Q", {{0, 85}}},
      {"Ctrl+F5", "\x1b[15;5~", {{0, 98}}},
      {"Alt+F8", "\x1b[19;3~", {{0, 111}}},
      {"Ctrl+PgDn", "\x1b[6;5~", {{0, 118}}},
  });
}

// Here the last byte can carry the modifier: ~ for none, $ for Shift, ^ for Ctrl, @ for both. The
// numbers from 25 on stand for shifted keys and skip 27 and 30, so 26 and 28 are neighbours, 87
// and 88. An ESC ahead of a whole sequence adds Alt instead of being an Escape key.
TEST(KeyDecoder, Vt220AndRxvtForms) {
  ExpectDecodes({
      {"F1..F5",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {{0, 59}, {0, 60}, {0, 61}, {0, 62}, {0, 63}}},
      {"Shift+F3..F10 as F13..F20",
       "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[34~",
       {{0, 86}, {0, 87}, {0, 88}, {0, 89}, {0, 90}, {0, 93}}},
      {"Ctrl with ^", "\x1b[11^\x1b[21^\x1b[24^", {{0, 94}, {0, 103}, {0, 138}}},
      {"Shift with $", "\x1b[23$\x1b[2$", {{0, 135}, {0, 82}}},
      {"Ctrl+Shift with @ is Ctrl", "\x1b[11@", {{0, 94}}},
      {"Home End", "\x1b[7~\x1b[8~", {{0, 71}, {0, 79}}},
      {"Ctrl+Home, Ctrl+PgUp", "\x1b[7^\x1b[5^", {{0, 119}, {0, 132}}},
      {"Shift+arrow", "\x1b[a", {{0, 72}}},
      {"Ctrl+arrows", "\x1bOd\x1bOc\x1bOa\x1bOb", {{0, 115}, {0, 116}, {0, 141}, {0, 145}}},
      {"Alt as ESC before a sequence", "\x1b\x1b[11~\x1b\x1b[A", {{0, 104}, {0, 152}}},
  });
}

// The second '[' would end an ordinary sequence; in this form it must be followed by one more
// byte, which picks F1 to F5.
TEST(KeyDecoder, LinuxConsoleForms) {
  ExpectDecodes({
      {"F1..F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {{0, 59}, {0, 60}, {0, 61}, {0, 62}, {0, 63}}},
      {"F6..F10", "\x1b[17~\x1b[21~", {{0, 64}, {0, 68}}},
      {"Shift+F3, F4, F8, F10",
       "\x1b[25~\x1b[26~\x1b[32~\x1b[34~",
       {{0, 86}, {0, 87}, {0, 91}, {0, 93}}},
      {"Home End", "\x1b[1~\x1b[4~", {{0, 71}, {0, 79}}},
      {"keypad + in application mode", "\x1bOl", {{'+', 78}}},
  });
}

// Such characters have scan code 0 and the code page 437 byte as character: é, two bytes in UTF-8,
// is the single byte 0x82.
TEST(KeyDecoder, Utf8CharactersComeAsTheirCodePageByte) {
  ExpectDecodes({
      {"accented letters", "\xc3\xa9\xc3\x84", {{0x82, 0}, {0x8E, 0}}},
      {"box drawing", "\xe2\x95\x90", {{0xCD, 0}}},
      {"no-break space", "\xc2\xa0", {{0xFF, 0}}},
  });
  EXPECT_EQ(pc::KeyName({0x82, 0}), "Character 130 (\xc3\xa9)");
}

// Alt keys have character 0, so only the scan code tells them apart and the case of a letter is
// lost. Digits, '-' and '=' get codes of their own, 118 above the plain ones: '1' goes from 2 to
// 120, '=' from 13 to 131.
TEST(KeyDecoder, AltAsEscapePrefix) {
  ExpectDecodes({
      {"Alt+letter, either case", "\x1bx\x1bX", {{0, 45}, {0, 45}}},
      {"Alt+digits", kEsc + "1" + kEsc + "9" + kEsc + "0", {{0, 120}, {0, 128}, {0, 129}}},
      {"Alt+- and Alt+=", "\x1b-\x1b=", {{0, 130}, {0, 131}}},
      {"Alt with a shifted digit", "\x1b!", {{0, 120}}},
      {"ESC [ x is a sequence, not Alt+[", "\x1b[x", {}},
      {"Alt+;", "\x1b;", {{0, 39}}},
      {"Alt+Enter, Alt+Backspace", "\x1b\r\x1b\x7f", {{0, 28}, {0, 14}}},
      {"ESC ESC is Escape", "\x1b\x1b", {{27, 1}}},
      {"Escape, then a control key", "\x1b\x03", {{27, 1}, {0, 0}}},
  });
}

// The plain key that closes most rows shows where decoding picks up again. A byte that breaks a
// sequence off is still decoded itself: in "\x1b[15\x01" the sequence is lost, but Ctrl+A arrives.
// After "\x1b[1 " the q is the final byte and goes with the sequence, so only w is left.
TEST(KeyDecoder, BrokenSequencesAreDroppedAndTheNextKeysKept) {
  ExpectDecodes({
      {"unknown number", "\x1b[99~x", {{'x', 45}}},
      {"too many parameters", "\x1b[1;2;3Ax", {{'x', 45}}},
      {"terminal reply", "\x1b[?1;2cz", {{'z', 44}}},
      {"cut off by a new sequence", "\x1b[1;2\x1bOP", {{0, 59}}},
      {"cut off by a letter key's control byte", "\x1b[15\x01", {{1, 30}}},
      {"unknown SS3", "\x1bOzq", {{'q', 16}}},
      {"bad console form", "\x1b[[Zq", {{'q', 16}}},
      {"intermediate bytes", "\x1b[1 qw", {{'w', 17}}},
      {"cut off by the quiet time", "\x1b[1;", {}},
      {"stray UTF-8 bytes", "\xff\x80q", {{'q', 16}}},
      {"UTF-8 cut off", "\xc3q", {{'q', 16}}},
      {"overlong UTF-8", "\xe0\x80\xafq", {{'q', 16}}},
      {"UTF-8 that code page 437 lacks", "\xe2\x82\xacq", {{'q', 16}}},
  });
}

// A lone Escape is Escape once the terminal has been quiet for a short while, and a
// sequence spread over a slow link still counts when no gap is that long.
TEST(KeyDecoder, EscapeWaitsForTheQuietTime) {
  pc::KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed(0x1B, 100ms).empty());
  // The deadline is a point in time, the last byte's time plus the wait, not a remaining duration.
  ASSERT_EQ(decoder.Deadline(), std::optional<pc::Clock::Duration>(100ms + pc::kEscapeWait));
  EXPECT_LE(pc::kEscapeWait, 50ms);
  EXPECT_TRUE(decoder.Expire(100ms + pc::kEscapeWait - 1ms).empty());
  // The wait is over at the deadline itself; one millisecond earlier nothing came.
  EXPECT_EQ(CodesOf(decoder.Expire(100ms + pc::kEscapeWait)), (Codes{{27, 1}}));
  EXPECT_FALSE(decoder.Deadline());

  auto gap = pc::kEscapeWait - 5ms;
  EXPECT_TRUE(decoder.Feed(0x1B, 1s).empty());
  EXPECT_TRUE(decoder.Feed('[', 1s + gap).empty());
  // Each byte starts the wait anew. With a wait of 50 ms the 'A' would come 90 ms after the ESC
  // and still complete the arrow key.
  EXPECT_EQ(decoder.Deadline(), std::optional<pc::Clock::Duration>(1s + gap + pc::kEscapeWait));
  EXPECT_EQ(CodesOf(decoder.Feed('A', 1s + 2 * gap)), (Codes{{0, 72}}));
}

TEST(KeyDecoder, KeyAfterTheQuietTimeIsNotAlt) {
  pc::KeyDecoder decoder;
  decoder.Feed(0x1B, 0ms);
  // Nobody called Expire in time: the Escape still comes first, then the plain key.
  EXPECT_EQ(CodesOf(decoder.Feed('x', 200ms)), (Codes{{27, 1}, {'x', 45}}));
  decoder.Feed(0x1B, 1s);
  // Only 10 ms apart, so the ESC is a prefix and the pair is Alt+X.
  EXPECT_EQ(CodesOf(decoder.Feed('x', 1s + 10ms)), (Codes{{0, 45}}));
}

// ESC [ and ESC O normally open a sequence. When nothing follows, they can only be Alt+[ and
// Alt+O, with scan codes 26 and 24.
TEST(KeyDecoder, IntroducerAloneIsAltWithItsKey) {
  EXPECT_EQ(Decode("\x1b["), (Codes{{0, 26}}));
  EXPECT_EQ(Decode("\x1bO"), (Codes{{0, 24}}));
  EXPECT_EQ(Decode("\x1b\x1b["), (Codes{{27, 1}, {0, 26}}));
}

TEST(KeyDecoder, EveryDecodedKeyHasAName) {
  std::string all;
  // ESC is replaced by 'q' because it would join with the byte after it and hide that key.
  for (int c = 0; c < 0x7F; ++c) all += static_cast<char>(c == 0x1B ? 'q' : c);
  all += "\x1b[1;2P\x1b[24;3~\x1b[6;5~\x1b[3;3~\x1bOk\x1b!\x1b\t";
  pc::KeyDecoder decoder;
  for (char c : all) {
    for (pc::KeyPress key : decoder.Feed(static_cast<std::uint8_t>(c), 0ms)) {
      EXPECT_TRUE(pc::KeyName(key)) << int(key.character) << "," << int(key.scan);
    }
  }
  EXPECT_EQ(pc::KeyName({0, 84}), "Shift+F1 (F11)");
  EXPECT_EQ(pc::KeyName({0, 111}), "Alt+F8 (F38)");
  EXPECT_EQ(pc::KeyName({0, 133}), "F11 key");
  EXPECT_EQ(pc::KeyName({'+', 78}), "Keypad +");
  EXPECT_EQ(pc::KeyName({0, 45}), "Alt+X");
  // Scan code 2 comes only with '1' or '!', and Alt+1 is 120, so this pair has no name.
  EXPECT_EQ(pc::KeyName({0, 2}), std::nullopt);
}

}  // namespace
