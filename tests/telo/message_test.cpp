/*
 * Tests the parsing and checking of a message's time, date, recipient and text. Good input must
 * come back as the expected value, and bad input must throw MessageError.
 */
#include "telo/message.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace telo {
namespace {

TEST(MessageFields, TimesOfDayFromHoursAndMinutes) {
  struct Case {
    std::string text;
    // Empty where the text must be refused.
    std::optional<TimeOfDay> time;
  };
  // The hour may have one digit but the minute needs two, and blanks around the time are not
  // skipped.
  const Case cases[] = {
      {"09:05", TimeOfDay{9, 5}},
      {"9:05", TimeOfDay{9, 5}},
      {"00:00", TimeOfDay{0, 0}},
      {"23:59", TimeOfDay{23, 59}},
      {"24:00", {}},
      {"12:60", {}},
      {"12:5", {}},
      {"123:00", {}},
      {"1230", {}},
      {"ab:cd", {}},
      {"-1:00", {}},
      {"", {}},
      {"12:00 ", {}},
  };
  for (const Case& c : cases) {
    if (c.time) {
      EXPECT_EQ(ParseTimeOfDay(c.text), *c.time) << c.text;
    } else {
      EXPECT_THROW(ParseTimeOfDay(c.text), MessageError) << c.text;
    }
  }
}

TEST(MessageFields, DatesThatExist) {
  // 2028 is a leap year and 2027 is not, so 29 February exists only in the first.
  EXPECT_EQ(ParseDate("2028-02-29"), (Date{2028, 2, 29}));
  EXPECT_EQ(ParseDate("2026-12-31"), (Date{2026, 12, 31}));
  for (const char* bad : {"2027-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-1-01",
                          "26-01-01", "2026/01/01", "tomorrow"}) {
    EXPECT_THROW(ParseDate(bad), MessageError) << bad;
  }
}

TEST(MessageFields, RecipientsAndTextsArePrintableAndShort) {
  EXPECT_EQ(CheckRecipient("SMITH"), "SMITH");
  EXPECT_EQ(CheckRecipient("J DOE"), "J DOE");
  EXPECT_EQ(CheckRecipient("ABCDEFGHIJ"), "ABCDEFGHIJ");
  // Blanks alone count as empty, and eleven characters are one too many. The bytes C3 BC are a u
  // with umlaut in UTF-8, outside printable ASCII.
  for (const char* bad : {"", "   ", "ABCDEFGHIJK", "TAB\tX", "M\xC3\xBCLLER"}) {
    EXPECT_THROW(CheckRecipient(bad), MessageError) << bad;
  }
  // The longest text allowed, then one character more.
  EXPECT_NO_THROW(CheckText(std::string(kMaxTextLength, 'x')));
  EXPECT_THROW(CheckText(std::string(kMaxTextLength + 1, 'x')), MessageError);
  EXPECT_THROW(CheckText("line\nbreak"), MessageError);
  EXPECT_THROW(CheckText(" "), MessageError);
}

}  // namespace
}  // namespace telo
