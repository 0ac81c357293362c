/*
 * Checks NextWatchStep, which takes a resident area and a time and gives the next message status
 * and how long to wait. WithMessages builds the area and At the time, so the tests need no real
 * clock or state file. They cover the change from status 1 to 2 when a message falls due, the
 * limits of the record scan, and the wait up to the next minute.
 */
#include "kipa/resident_watch.hpp"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "hardware/resident_layout.hpp"

namespace kipa {
namespace {

namespace layout = pc::resident;
using std::chrono::milliseconds;

using Resident = std::array<std::uint8_t, layout::kFileSize>;

// A resident area with this status and these (hour, minute) due times in the message block.
Resident WithMessages(std::uint8_t status, const std::vector<std::pair<int, int>>& dueTimes,
                      bool endMarker = true) {
  // The area starts zeroed, so without the end marker the records that follow would read as
  // messages due at 00:00. Pass endMarker false for a full block, where the scan has to stop at
  // the record count instead.
  Resident resident{};
  resident[layout::kMessageStatus] = status;
  std::size_t at = layout::kMessageBlockOffset;
  for (auto [hour, minute] : dueTimes) {
    // The minute comes first and the hour second, the reverse of the pair's order.
    resident[at] = static_cast<std::uint8_t>(minute);
    resident[at + 1] = static_cast<std::uint8_t>(hour);
    at += layout::kMessageRecordSize;
  }
  if (endMarker) resident[at] = 0xFF;
  return resident;
}

// The date is the same throughout, so the cases differ in time of day alone.
pc::DateTime At(int hour, int minute, int second = 0, int hundredths = 0) {
  return pc::DateTime{2026, 12, 22, 2, hour, minute, second, hundredths};
}

TEST(ResidentWatch, PendingTurnsDueAtTheMinuteOfAMessage) {
  struct Case {
    std::uint8_t status;
    std::vector<std::pair<int, int>> dueTimes;
    pc::DateTime now;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {1, {{14, 5}}, At(14, 4, 59, 99), 1},
      {1, {{14, 5}}, At(14, 5), 2},
      {1, {{14, 5}}, At(15, 0), 2},
      {1, {{23, 50}}, At(0, 10), 1},          // no wrap at midnight
      {1, {{16, 0}, {9, 30}}, At(10, 0), 2},  // any record, not only the first
      {1, {}, At(23, 59), 1},
      {0, {{9, 0}}, At(10, 0), 0},   // only pending moves
      {2, {{11, 0}}, At(10, 0), 2},  // never back
      {3, {{9, 0}}, At(10, 0), 3},
  };
  for (const Case& c : cases) {
    Resident resident = WithMessages(c.status, c.dueTimes);
    EXPECT_EQ(NextWatchStep(resident, c.now).status, c.expected)
        << "status " << int(c.status) << " at " << c.now.hour << ":" << c.now.minute;
  }
}

TEST(ResidentWatch, ReadsNoFurtherThanTheEndMarkerOrTheFiftiethRecord) {
  Resident resident = WithMessages(1, {{11, 0}});
  // Hour 8 with minute 0 would be due at 10:00 and give status 2 if the scan went past the marker.
  resident[layout::kMessageBlockOffset + 15 + 1] = 8;  // behind the end marker: not a message
  EXPECT_EQ(NextWatchStep(resident, At(10, 0)).status, 1);

  std::vector<std::pair<int, int>> fifty(layout::kMessageRecords, {12, 0});
  // The one message already due is the last of the fifty, so status 2 proves that the scan gets
  // that far.
  fifty.back() = {9, 0};
  Resident full = WithMessages(1, fifty, false);
  EXPECT_EQ(NextWatchStep(full, At(10, 0)).status, 2);
  full[layout::kMessageBlockOffset + layout::kMessageBlockSize + 1] = 8;  // past the block
  // Sets the fiftieth record's hour from 9 to 12, leaving nothing in the block due at 10:00. The
  // 08:00 just past the block would give status 2 if it were read.
  full[layout::kMessageBlockOffset + 49 * 15 + 1] = 12;
  EXPECT_EQ(NextWatchStep(full, At(10, 0)).status, 1);
}

TEST(ResidentWatch, WakesAtTheStartOfTheNextMinuteWithoutSpinning) {
  Resident resident = WithMessages(1, {{10, 30}});
  EXPECT_EQ(NextWatchStep(resident, At(10, 0)).wait, milliseconds(60'000));
  // 45.50 seconds into the minute leaves 60 - 45.5 = 14.5 seconds.
  EXPECT_EQ(NextWatchStep(resident, At(10, 29, 45, 50)).wait, milliseconds(14'500));
  EXPECT_GE(NextWatchStep(resident, At(10, 29, 59, 99)).wait, milliseconds(10));
  // Second 60 leaves nothing of the minute, so the wait needs a floor of 10 ms to keep the loop
  // from spinning.
  EXPECT_GE(NextWatchStep(resident, At(23, 59, 60)).wait, milliseconds(10));  // leap second
}

}  // namespace
}  // namespace kipa
