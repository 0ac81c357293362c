/*
 * Checks the fixed columns of a message row and the rule for when a message is due. Both tests
 * fill the record with the minute before the hour, so {5, 7} must read 07:05.
 */
#include "queues/message_row.hpp"

#include <gtest/gtest.h>

#include "queues/message_due.hpp"

namespace queues {
namespace {

TEST(MessageRowTest, PlacesRecipientTimeAndRecordNumberInTheirColumns) {
  std::string row = MessageRowText({5, 7, "SMITH     ", 42});
  ASSERT_EQ(row.size(), 79u);
  EXPECT_EQ(row, std::string(16, ' ') + "SMITH     " + std::string(12, ' ') + "07:05" +
                     std::string(13, ' ') + "   42" + std::string(18, ' '));
  // The widest values: five digits fill the field in which 42 had three leading spaces.
  EXPECT_EQ(MessageRowText({59, 23, "ABCDEFGHIJ", 32767}).substr(16, 45),
            "ABCDEFGHIJ" + std::string(12, ' ') + "23:59" + std::string(13, ' ') + "32767");
}

TEST(MessageDueTest, DueFromItsMinuteToTheEndOfTheDay) {
  struct Case {
    int hour, minute, nowHour, nowMinute;
    bool due;
  };
  // 13:59 is due at 14:05 although 59 exceeds 5, as the hour counts first; 23:50 is not due at
  // 0:10, as nothing carries over midnight.
  for (const Case& c :
       {Case{14, 5, 14, 5, true}, Case{13, 59, 14, 5, true}, Case{14, 6, 14, 5, false},
        Case{15, 0, 14, 5, false}, Case{0, 0, 0, 0, true}, Case{23, 50, 0, 10, false}}) {
    state::MessageRecord message{c.minute, c.hour, "X", 1};
    EXPECT_EQ(IsMessageDue(message, c.nowHour, c.nowMinute), c.due)
        << c.hour << ":" << c.minute << " at " << c.nowHour << ":" << c.nowMinute;
  }
}

}  // namespace
}  // namespace queues
