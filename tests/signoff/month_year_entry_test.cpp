/*
 * Checks the prompts that F5 opens on the calendar to choose a month and then a year. The keyboard
 * script plays the keys and pauses, and its callbacks read the screen while the sign-off screen is
 * still running. Enter takes a value and a wait of 30 s does the same, F10 in the year prompt
 * keeps the year on show, and leaving the month prompt backwards changes nothing.
 */
#include "signoff/month_year_entry.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "sign_off_rig.hpp"

namespace signoff {
namespace {

using namespace std::chrono_literals;

// F5 on 22 March 2026, then the script of each case, and the month shown after it.
TEST(MonthYearEntryTest, EntryPaths) {
  using Script = std::function<void(testing_machine::ScriptedKeyboard&)>;
  struct Case {
    const char* what;
    Script script;
    std::string title;
  };
  // Out-of-range values are asked for again in the same prompt: 13 and 0 are refused before 7 is
  // taken, then 1979 and 2100 before 2099, which gives July 2099.
  const Case cases[] = {
      {"a month left alone for 30 s is taken",
       [](auto& k) {
         k.Type("5");
         // One second more than the limit takes the 5 without Enter, so the F10 that follows
         // already meets the year prompt.
         k.Pause(31s);
         k.Extended(kF10);
       },
       "    MAY 2026    "},
      {"the year left alone for 30 s is taken",
       [](auto& k) {
         // Enter at once keeps month 3, and the typed year is then taken by the wait alone.
         k.Type("\r2031");
         k.Pause(31s);
       },
       "   MARCH 2031   "},
      {"Up in the month prompt ends without a change",
       [](auto& k) {
         k.Type("5");
         // The 5 is already typed, but it is dropped and March stays.
         k.Extended(kUp);
       },
       "   MARCH 2026   "},
      {"Shift+Tab on the month's first cell ends without a change",
       [](auto& k) { k.Extended(kShiftTab); }, "   MARCH 2026   "},
      {"Down skips to the year",
       [](auto& k) {
         k.Extended(kDown);
         k.Type("2030\r");
       },
       "   MARCH 2030   "},
      {"Tab at the end of the month skips to the year", [](auto& k) { k.Type("\t\t2030\r"); },
       "   MARCH 2030   "},
      {"12 then F10 in the year prompt",
       [](auto& k) {
         k.Type("12\r");
         k.Extended(kF10);
       },
       "  DECEMBER 2026 "},
      {"values out of range ask again", [](auto& k) { k.Type("13\r0\r7\r1979\r2100\r2099\r"); },
       "    JULY 2099   "},
      {"Up in the year prompt goes back to the month",
       [](auto& k) {
         // The month prompt opens again with the 5 entered before, not with March, so Enter alone
         // confirms May.
         k.Type("5\r");
         k.Extended(kUp);
         k.Type("\r");
         k.Extended(kF10);
       },
       "    MAY 2026    "},
  };
  for (const Case& c : cases) {
    // A fresh screen for each case, so that no month chosen earlier carries over.
    SignOffRig rig({2026, 3, 22, 0, 9, 30, 0, 0});
    rig.keys().Extended(kF5);
    c.script(rig.keys());
    rig.keys().Then([&] { EXPECT_EQ(rig.Title(), c.title) << c.what; });
    rig.Run();
  }
}

TEST(MonthYearEntryTest, PromptsShowTheValueOnShowAndTheFillComesBack) {
  SignOffRig rig({2026, 3, 22, 0, 9, 30, 0, 0});
  // Set by hand to show that opening the prompts drops the partly typed code; it is 0 again at the
  // end.
  rig.keys().Then([&] { rig.t.shell.signOff.signOnLength = 2; });  // a code partly typed
  rig.keys().Extended(kF5);
  rig.keys().Then([&] {
    EXPECT_EQ(rig.t.PromptLine(3), "Enter Month (1-12)  3");
    // The prompt starts in column 2 and its text with two spaces is 20 long, so the two-cell field
    // begins in column 22.
    EXPECT_EQ(rig.Cells(24, 22, 2), "3 ");
  });
  rig.keys().Type("\r");
  rig.keys().Then([&] {
    EXPECT_EQ(rig.t.PromptLine(3), "Enter Year (1980-2099)  2026");
    EXPECT_EQ(rig.Cells(24, 26, 4), "2026");
  });
  rig.keys().Extended(kF10);
  rig.keys().Then([&] {
    // The prompt row must be filled again over its whole width, and the key line below it must
    // return.
    EXPECT_EQ(rig.Cells(24, 2, 78), rig.FillLine());
    EXPECT_EQ(rig.CellAt(24, 2).attribute, ui::Attribute(kUnlitColour, 1));
    EXPECT_EQ(rig.Cells(25, 8, 6), "F1 \x11  ");
    EXPECT_EQ(rig.t.shell.signOff.signOnLength, 0);
  });
  rig.Run();
}

}  // namespace
}  // namespace signoff
