#include "state/resident_area.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "dos/run_error.hpp"
#include "pc/resident_layout.hpp"

namespace state {
namespace {

class BufferBlocks final : public ResidentBlockProvider {
 public:
  BufferBlocks() : bytes(pc::resident::kFileSize, 0x55) {}
  ResidentBlocks Attach() override {
    return {std::span(bytes).subspan(0, 1024), std::span(bytes).subspan(1024, 750)};
  }
  std::vector<std::uint8_t> bytes;
};

class ResidentAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { area.AttachResidentArea(blocks); }
  void Put(std::size_t offset, const std::string& text) {
    std::copy(text.begin(), text.end(), blocks.bytes.begin() + static_cast<long>(offset));
  }
  BufferBlocks blocks;
  ResidentArea area;
};

TEST_F(ResidentAreaTest, StringsEndAtTheirNulOrFillTheirField) {
  Put(4, std::string(31, 'T'));  // a title field without a NUL
  EXPECT_EQ(area.ReadAreaString(4, 30), std::string(31, 'T'));
  blocks.bytes[35] = 0;
  EXPECT_EQ(area.ReadAreaString(35, 11), "");
  Put(47, std::string("AB\0CD", 5));
  EXPECT_EQ(area.ReadAreaString(47, 128), "AB");
}

TEST_F(ResidentAreaTest, StoreCurrentMenuKeepsTheLevelAndTheBytesBehindEachNul) {
  blocks.bytes[176] = 7;
  area.StoreCurrentMenu("M", "", "C:\\MENUS\\PAY.MNU");
  MenuSlot slot = area.ReadCurrentMenu();
  EXPECT_EQ(slot.title, "M");
  EXPECT_EQ(slot.volumeId, "");
  EXPECT_EQ(slot.fileSpec, "C:\\MENUS\\PAY.MNU");
  EXPECT_EQ(slot.securityLevel, 7);
  EXPECT_EQ(blocks.bytes[4 + 2], 0x55);   // behind the title's NUL
  EXPECT_EQ(blocks.bytes[35 + 1], 0x55);  // behind the volume's NUL
}

TEST_F(ResidentAreaTest, ReturnToHomeMenuCopiesTheWholeSlotUnlessTheTitleIsShown) {
  Put(177, std::string("HOME\0", 5));
  Put(4, std::string("HOME\0", 5));
  blocks.bytes[349] = 3;  // home level differs
  EXPECT_FALSE(area.ReturnToHomeMenu("HOME"));
  EXPECT_EQ(blocks.bytes[176], 0x55);

  EXPECT_TRUE(area.ReturnToHomeMenu("OTHER"));
  for (std::size_t p = 4; p <= 176; ++p) ASSERT_EQ(blocks.bytes[p], blocks.bytes[p + 173]) << p;
  EXPECT_EQ(area.ReadCurrentMenu().securityLevel, 3);
}

TEST_F(ResidentAreaTest, UserRecordsLieAtTheirOffsets) {
  Put(775, std::string("abcde\0", 6));
  blocks.bytes[781] = 4;
  UserRecord user = area.ReadUserRecord(24);
  EXPECT_EQ(user.code, "abcde");
  EXPECT_EQ(user.level, 4);
  EXPECT_EQ(pc::resident::UserCodeOffset(1), 361u);
  EXPECT_THROW(area.ReadUserRecord(25), dos::RunError);
}

TEST_F(ResidentAreaTest, MessageRecordsAndTheEndOfTheList) {
  std::uint8_t* record = blocks.bytes.data() + 1024 + 15 * 49;
  record[0] = 30;
  record[1] = 14;
  std::copy_n("OPERATOR  ", 10, record + 2);
  record[12] = 0x34;
  record[13] = 0x12;
  MessageRecord last = area.ReadMessageRecord(49);
  EXPECT_EQ(last.dueMinute, 30);
  EXPECT_EQ(last.dueHour, 14);
  EXPECT_EQ(last.recipient, "OPERATOR  ");
  EXPECT_EQ(last.recordNumber, 0x1234);
  EXPECT_THROW(area.ReadMessageRecord(50), dos::RunError);
  blocks.bytes[1024] = ResidentArea::kEndOfMessages;
  EXPECT_EQ(area.ReadMessageRecord(0).dueMinute, 0xFF);
}

TEST_F(ResidentAreaTest, SetSignedOnUserWritesOffsetOne) {
  area.SetSignedOnUser(24);
  EXPECT_EQ(blocks.bytes[1], 24);
}

}  // namespace
}  // namespace state
