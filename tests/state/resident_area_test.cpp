/*
 * Checks that each value of the resident area is read from and written to its fixed byte offset.
 * The tests put bytes straight into a buffer and read them through the area, or write through the
 * area and look at the buffer. The buffer is handed over as two blocks, a main one of 1024 bytes
 * and a message list of 750, and the fixture attaches them before each test. Its filler of 0x55
 * makes untouched bytes recognisable.
 */
#include "state/resident_area.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "dos/run_error.hpp"
#include "hardware/resident_layout.hpp"

namespace state {
namespace {

class BufferBlocks final : public ResidentBlockProvider {
 public:
  // The filler is not zero, so a missing NUL or a stray write shows up in the tests instead of
  // passing for an empty field.
  BufferBlocks() : bytes(pc::resident::kFileSize, 0x55) {}
  ResidentBlocks Attach() override {
    // Both spans point into the vector, so it must keep its size and stay alive while the area
    // uses them. The second block starts at byte 1024 of the buffer and has room for 50 records of
    // 15 bytes.
    return {std::span(bytes).subspan(0, 1024), std::span(bytes).subspan(1024, 750)};
  }
  std::vector<std::uint8_t> bytes;
};

class ResidentAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { area.AttachResidentArea(blocks); }
  void Put(std::size_t offset, const std::string& text) {
    // Copies just the bytes of the text: a NUL is stored only if the string contains one, and
    // nothing checks that the text fits its field.
    std::copy(text.begin(), text.end(), blocks.bytes.begin() + static_cast<long>(offset));
  }
  BufferBlocks blocks;
  ResidentArea area;
};

TEST_F(ResidentAreaTest, StringsEndAtTheirNulOrFillTheirField) {
  Put(4, std::string(31, 'T'));  // a title field without a NUL
  // The second argument is one less than the field's width: 30 gives 31 characters, from offset 4
  // to 34. One more would bring in the filler at 35, which reads as the letter U.
  EXPECT_EQ(area.ReadAreaString(4, 30), std::string(31, 'T'));
  blocks.bytes[35] = 0;
  EXPECT_EQ(area.ReadAreaString(35, 11), "");
  // The explicit length keeps the NUL and the letters behind it, which a plain literal would lose.
  Put(47, std::string("AB\0CD", 5));
  EXPECT_EQ(area.ReadAreaString(47, 128), "AB");
}

TEST_F(ResidentAreaTest, StoreCurrentMenuKeepsTheLevelAndTheBytesBehindEachNul) {
  // The menu slot runs from 4 to 176: title at 4, volume at 35, file at 47 and the security level
  // in its last byte. StoreCurrentMenu takes no level, so this 7 must survive it.
  blocks.bytes[176] = 7;
  area.StoreCurrentMenu("M", "", "C:\\MENUS\\PAY.MNU");
  MenuSlot slot = area.ReadCurrentMenu();
  EXPECT_EQ(slot.title, "M");
  EXPECT_EQ(slot.volumeId, "");
  EXPECT_EQ(slot.fileSpec, "C:\\MENUS\\PAY.MNU");
  EXPECT_EQ(slot.securityLevel, 7);
  // The M is at 4 and its NUL at 5, so offset 6 is the first byte that must keep the filler;
  // fields are not padded to their width.
  EXPECT_EQ(blocks.bytes[4 + 2], 0x55);   // behind the title's NUL
  EXPECT_EQ(blocks.bytes[35 + 1], 0x55);  // behind the volume's NUL
}

TEST_F(ResidentAreaTest, ReturnToHomeMenuCopiesTheWholeSlotUnlessTheTitleIsShown) {
  // The home slot has the same layout as the current one, 173 bytes further on: 4 becomes 177 and
  // the level at 176 becomes 349.
  Put(177, std::string("HOME\0", 5));
  Put(4, std::string("HOME\0", 5));
  blocks.bytes[349] = 3;  // home level differs
  // The title passed in is the home title, so nothing is copied, and the level keeps its filler
  // although the home level is 3.
  EXPECT_FALSE(area.ReturnToHomeMenu("HOME"));
  EXPECT_EQ(blocks.bytes[176], 0x55);

  // The stored title is still HOME here, so it is the argument that decides, not the title in the
  // slot.
  EXPECT_TRUE(area.ReturnToHomeMenu("OTHER"));
  for (std::size_t p = 4; p <= 176; ++p) ASSERT_EQ(blocks.bytes[p], blocks.bytes[p + 173]) << p;
  EXPECT_EQ(area.ReadCurrentMenu().securityLevel, 3);
}

TEST_F(ResidentAreaTest, UserRecordsLieAtTheirOffsets) {
  // User 24 is the last one. With the codes 18 bytes apart, 361 + 23 * 18 = 775, and the level
  // follows 6 bytes after the code, just before the colours at 782.
  Put(775, std::string("abcde\0", 6));
  blocks.bytes[781] = 4;
  UserRecord user = area.ReadUserRecord(24);
  EXPECT_EQ(user.code, "abcde");
  EXPECT_EQ(user.level, 4);
  EXPECT_EQ(pc::resident::UserCodeOffset(1), 361u);
  // Users are numbered from 1, so 25 is the first number past the end and raises an error instead
  // of reading the settings as a user.
  EXPECT_THROW(area.ReadUserRecord(25), dos::RunError);
}

TEST_F(ResidentAreaTest, MessageRecordsAndTheEndOfTheList) {
  // Messages count from 0, so 49 is the last: it starts at 735 in the second block and ends with
  // the block's byte 749.
  std::uint8_t* record = blocks.bytes.data() + 1024 + 15 * 49;
  record[0] = 30;
  record[1] = 14;
  std::copy_n("OPERATOR  ", 10, record + 2);
  // The record number is a word with its low byte first, behind the minute, the hour and ten
  // characters of recipient.
  record[12] = 0x34;
  record[13] = 0x12;
  MessageRecord last = area.ReadMessageRecord(49);
  EXPECT_EQ(last.dueMinute, 30);
  EXPECT_EQ(last.dueHour, 14);
  // The recipient is a field of fixed width and keeps its trailing blanks.
  EXPECT_EQ(last.recipient, "OPERATOR  ");
  EXPECT_EQ(last.recordNumber, 0x1234);
  EXPECT_THROW(area.ReadMessageRecord(50), dos::RunError);
  // The mark sits in the minute byte of a record. Reading such a record raises no error, so a
  // caller has to check dueMinute to find the end of the list.
  blocks.bytes[1024] = ResidentArea::kEndOfMessages;
  EXPECT_EQ(area.ReadMessageRecord(0).dueMinute, 0xFF);
}

TEST_F(ResidentAreaTest, SetSignedOnUserWritesOffsetOne) {
  area.SetSignedOnUser(24);
  EXPECT_EQ(blocks.bytes[1], 24);
  EXPECT_EQ(area.ReadSignedOnUser(), 24);
}

// Each single-byte value the shell reads, and the offset of the main block it comes from.
struct ByteAccessor {
  std::size_t offset;
  const char* name;
  // Returns int so that bytes and characters are compared, and printed on failure, as numbers.
  std::function<int(const ResidentArea&)> read;
};

// The word at 786 and the clock switches from 793 to 797 are absent because they are not read as
// plain bytes; they have tests of their own below.
const std::vector<ByteAccessor> kByteAccessors = {
    {0, "message status", [](const ResidentArea& a) { return a.ReadMessageStatus(); }},
    {1, "signed-on user", [](const ResidentArea& a) { return a.ReadSignedOnUser(); }},
    {782, "fore colour", [](const ResidentArea& a) { return a.ReadSettings().foreColour; }},
    {783, "back colour", [](const ResidentArea& a) { return a.ReadSettings().backColour; }},
    {784, "border colour", [](const ResidentArea& a) { return a.ReadSettings().borderColour; }},
    {785, "highlight colour",
     [](const ResidentArea& a) { return a.ReadSettings().highlightColour; }},
    {788, "idle minutes", [](const ResidentArea& a) { return a.ReadSettings().idleMinutes; }},
    {789, "lit char", [](const ResidentArea& a) { return a.ReadClockSettings().litChar; }},
    {790, "lit colour", [](const ResidentArea& a) { return a.ReadClockSettings().litColour; }},
    {791, "unlit char", [](const ResidentArea& a) { return a.ReadClockSettings().unlitChar; }},
    {792, "unlit colour", [](const ResidentArea& a) { return a.ReadClockSettings().unlitColour; }},
    {800, "colour switch", [](const ResidentArea& a) { return a.ReadSettings().colourSwitch; }},
    {801, "drive A", [](const ResidentArea& a) { return a.ReadDriveTable().Flags(1); }},
    {808, "drive H", [](const ResidentArea& a) { return a.ReadDriveTable().Flags(8); }},
    {854, "message queue day", [](const ResidentArea& a) { return a.ReadMessageQueueDay(); }},
};

// A value of its own at every offset, so that an accessor that reads a neighbour's byte, or
// two accessors that swap their offsets, read the wrong value.
TEST_F(ResidentAreaTest, EachNamedValueComesFromItsOffset) {
  // All values are in place before the first one is read. They run from 100 to 114 and so also
  // differ from the filler, 0x55 or 85.
  for (std::size_t i = 0; i < kByteAccessors.size(); ++i) {
    blocks.bytes[kByteAccessors[i].offset] = static_cast<std::uint8_t>(100 + i);
  }
  for (std::size_t i = 0; i < kByteAccessors.size(); ++i) {
    EXPECT_EQ(kByteAccessors[i].read(area), static_cast<int>(100 + i)) << kByteAccessors[i].name;
  }
}

// The clock's switches, each from its own byte (the others 0) and as the byte reads.
TEST_F(ResidentAreaTest, TheClockSwitchesComeFromTheirBytes) {
  struct Case {
    std::size_t offset;
    std::uint8_t value;
    ClockSettings expected;
  };
  // Builds the expected settings from the defaults with one change, so each case names only the
  // switch it turns.
  auto with = [](auto set) {
    ClockSettings clock;
    set(clock);
    return clock;
  };
  // The switches differ in what counts as on: a 2 hides the seconds and turns on the alarm, but
  // leaves chime and strike off. An empty expectation means the defaults, which 24 gives for the
  // hour form.
  const Case cases[] = {
      {793, 12, with([](ClockSettings& c) { c.hourForm = HourForm::k12Hour; })},
      {793, 24, {}},
      {794, 1, with([](ClockSettings& c) { c.hideSeconds = true; })},
      {794, 2, with([](ClockSettings& c) { c.hideSeconds = true; })},
      {795, 1, with([](ClockSettings& c) { c.chimeOn = true; })},
      {795, 2, {}},
      {796, 1, with([](ClockSettings& c) { c.strikeOn = true; })},
      {796, 2, {}},
      {797, 1, with([](ClockSettings& c) { c.alarmOn = true; })},
      {797, 2, with([](ClockSettings& c) { c.alarmOn = true; })},
  };
  for (const Case& c : cases) {
    // Clears the filler and the previous case's value; a leftover 0x55 would itself turn on the
    // switches that accept more than 1.
    for (std::size_t offset = 793; offset <= 797; ++offset) blocks.bytes[offset] = 0;
    blocks.bytes[c.offset] = c.value;
    ClockSettings clock = area.ReadClockSettings();
    SCOPED_TRACE(testing::Message() << c.offset << " = " << int(c.value));
    EXPECT_EQ(clock.hourForm, c.expected.hourForm);
    EXPECT_EQ(clock.hideSeconds, c.expected.hideSeconds);
    EXPECT_EQ(clock.chimeOn, c.expected.chimeOn);
    EXPECT_EQ(clock.strikeOn, c.expected.strikeOn);
    EXPECT_EQ(clock.alarmOn, c.expected.alarmOn);
  }
}

TEST_F(ResidentAreaTest, InputOptionsAreAWordWithItsLowByteFirst) {
  blocks.bytes[786] = 0x34;
  blocks.bytes[787] = 0x12;
  // 0x34 + 0x12 * 256 = 0x1234; the other byte order would give 0x3412.
  EXPECT_EQ(area.ReadSettings().inputOptions, 0x1234);
}

TEST_F(ResidentAreaTest, TheDriveTableHoldsDrivesAToHAndNoOthers) {
  // Drive n has its byte at 800 + n, so A to H get 0xE1 to 0xE8, each different, to expose a shift
  // by one.
  for (std::size_t n = 1; n <= 8; ++n) blocks.bytes[800 + n] = static_cast<std::uint8_t>(0xE0 + n);
  blocks.bytes[800] = 0xFF;  // the colour switch and the loader's bytes on either side
  blocks.bytes[809] = 0xFF;
  DriveTable table = area.ReadDriveTable();
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(table.Flags(n), 0xE0 + n) << n;
  // Numbers outside 1 to 8 give 0, not the 0xFF that lies next to the table.
  EXPECT_EQ(table.Flags(0), 0);
  EXPECT_EQ(table.Flags(9), 0);
}

}  // namespace
}  // namespace state
