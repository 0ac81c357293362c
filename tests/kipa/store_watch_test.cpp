/*
 * Checks that TakeInChangedStore refills the resident message block when the store file has
 * changed and can be read, and leaves it alone otherwise. The fixture starts from a broken store
 * and keeps the last version seen in seen_, which each look passes in and replaces with the one
 * returned. The single test is a sequence: broken, broken differently, repaired, removed, with
 * repeated looks to show that one version is handled once.
 */
#include "kipa/store_watch.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "hardware/resident_layout.hpp"
#include "home/machine_home.hpp"
#include "kipa/default_home.hpp"
#include "support/test_machine.hpp"
#include "telo/store_file.hpp"
#include "telo/telo_command.hpp"

namespace kipa {
namespace {

namespace fs = std::filesystem;
namespace layout = pc::resident;

constexpr std::uint8_t kUntouched = 0x77;  // a status no fill writes

// A home whose daily run found messages.toml unreadable, as the resident part then looks at it.
class StoreWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDefaultHome(homeDir_, "ABCDE");
    WriteText("[[message]]\nrecord = \n");
    std::ostringstream out, err;
    ASSERT_EQ(
        telo::RunTelo({"9"}, pc::MachineHome(homeDir_), clock_, out, err, [](std::ostream&) {}),
        telo::kExitRefused);
    // The day is already stamped although the run was refused, and the clock stays on the 22nd, so
    // the refreshes below come from the change of store and not from a new day.
    ASSERT_EQ(Resident().bytes()[layout::kMessageQueueDay], 22);
    // Records the broken version as seen, as the first look expects.
    seen_ = StoreVersionOf(StoreFile());
  }
  fs::path StoreFile() const { return telo::StoreFilePath(homeDir_); }
  void WriteText(const std::string& text) { std::ofstream(StoreFile()) << text; }
  pc::StateFile Resident() { return pc::MachineHome(homeDir_).OpenResident(); }
  // One look of the resident part; the status byte is marked first to show whether it filled.
  std::uint8_t LookAndStatus() {
    pc::StateFile resident = Resident();
    resident.bytes()[layout::kMessageStatus] = kUntouched;
    // The returned version has to be kept even when nothing was filled, or the same broken file
    // would be read at every look.
    seen_ = TakeInChangedStore(homeDir_, seen_, clock_.Now(), resident.bytes());
    return resident.bytes()[layout::kMessageStatus];
  }

  testing_machine::TemporaryDirectory root_;
  fs::path homeDir_ = root_.path() / "home";
  testing_machine::VirtualClock clock_{{2026, 12, 22, 2, 10, 0, 0, 0}};
  std::optional<StoreVersion> seen_;
};

TEST_F(StoreWatchTest, TheBlockIsRefreshedOnceWhenTheStoreIsPutRight) {
  EXPECT_EQ(LookAndStatus(), kUntouched) << "the same broken file is not read again";
  WriteText("[[message]]\nrecord = 1\ndate = 2026-12-22\n");
  EXPECT_EQ(LookAndStatus(), kUntouched) << "another broken version leaves the block";
  // The second broken version has been remembered by now, so this look has nothing new to take in.
  EXPECT_EQ(LookAndStatus(), kUntouched);

  telo::MessageStore repaired;
  // The clock stands at 10:00 on the 22nd: the first message is half an hour overdue and the
  // second belongs to the next day.
  telo::AddMessage(repaired, telo::Message{0, {2026, 12, 22}, {9, 30}, "SMITH", "due"});
  telo::AddMessage(repaired, telo::Message{0, {2026, 12, 23}, {8, 0}, "DOE", "tomorrow"});
  telo::WriteStoreFile(StoreFile(), repaired);
  EXPECT_EQ(LookAndStatus(), 2);  // today's one, due since 09:30
  pc::StateFile resident = Resident();
  EXPECT_EQ(resident.bytes()[layout::kMessageBlockOffset + 1], 9);
  // The end marker stands where a second record would begin, so tomorrow's message was left out of
  // the block.
  EXPECT_EQ(resident.bytes()[layout::kMessageBlockOffset + layout::kMessageRecordSize], 0xFF);
  EXPECT_EQ(resident.bytes()[layout::kMessageQueueDay], 22);
  EXPECT_EQ(LookAndStatus(), kUntouched) << "taken in once";

  // A removed file counts as a change too: the first look empties the block, and the next one
  // finds the store still absent and does nothing.
  fs::remove(StoreFile());
  EXPECT_EQ(LookAndStatus(), 0);  // no store: no messages
  EXPECT_EQ(Resident().bytes()[layout::kMessageBlockOffset], 0xFF);
  EXPECT_EQ(LookAndStatus(), kUntouched);
}

}  // namespace
}  // namespace kipa
