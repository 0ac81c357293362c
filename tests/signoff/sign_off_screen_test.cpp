#include "signoff/sign_off_screen.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sign_off_rig.hpp"
#include "ui/field_editor.hpp"

namespace signoff {
namespace {

using namespace std::chrono_literals;
namespace layout = pc::resident;

const std::string kLegend =
    "  F1 \x11  F2 \x10  F3 \x11\x11  F4 \x10\x10  F5 Enter  F6 Current  F7 MSGQ  F17 ALM ";

TEST(SignOffScreenTest, AVisitSignsOffAndShowsTheWholeScreenOnPageThree) {
  SignOffRig rig;
  state::ShellState& state = rig.t.shell.state;
  state.screenFlags = {true, true, true, true};
  state.signedOnUser = 3;
  rig.t.test.Put(1, 5, 5, "MENU");
  rig.keys().Then([&] {
    EXPECT_EQ(rig.t.test.video().VisiblePage(), 3);
    EXPECT_EQ(rig.t.test.video().Border(), 5);
    EXPECT_EQ(rig.t.test.Row(1, 5).substr(4, 4), "MENU");  // page 1 is left alone
  });
  EXPECT_EQ(rig.Run(), state::ScreenId::kMessageQueue);

  EXPECT_EQ(state.screenFlags, (state::ScreenFlags{true, true, true, false}));  // no editor
  EXPECT_EQ(state.signedOnUser, 0);
  EXPECT_EQ(rig.t.area.ReadAreaByte(layout::kSignedOnUser), 0);  // not written
  EXPECT_TRUE(rig.t.test.keyboard().Locks().capsLock);
  EXPECT_EQ(rig.Cells(1, 1, 25), " " + std::string(22, '\xB1') + "\xBA ");
  EXPECT_EQ(rig.Cells(1, 26, 30), "<<<<< DARO  Version 3.00 >>>>>");
  EXPECT_EQ(rig.Cells(10, 2, 78), rig.FillLine());  // the fill where nothing else stands
  EXPECT_EQ(rig.CellAt(10, 79).attribute, ui::Attribute(kUnlitColour, 1));
  EXPECT_EQ(rig.Cells(24, 2, 78), rig.FillLine());
  EXPECT_EQ(rig.CellAt(24, 2).attribute, ui::Attribute(kUnlitColour, 1));
  EXPECT_EQ(rig.Cells(25, 6, 68), kLegend + '\0');
}

TEST(SignOffScreenTest, ShiftF7TogglesTheAlarmAndItsMarkInTheLegend) {
  SignOffRig rig;
  rig.t.area.WriteAreaByte(layout::kAlarm, 1);
  rig.keys().Then([&] { EXPECT_EQ(rig.Cells(25, 6, 68), kLegend + '\x0E'); });
  rig.keys().Extended(kShiftF7);
  rig.keys().Then([&] {
    EXPECT_EQ(rig.Cells(25, 6, 68), kLegend + '\0');
    EXPECT_FALSE(rig.t.shell.signOff.clock.alarmOn);
  });
  rig.keys().Extended(kShiftF7);
  rig.keys().Then([&] { EXPECT_EQ(rig.Cells(25, 6, 68), kLegend + '\x0E'); });
  rig.Run();
  EXPECT_EQ(rig.t.area.ReadAreaByte(layout::kAlarm), 1);  // the switch is not written back
}

// A later visit finds page 3 as it was left: it draws the calendar of today and the clock
// positions that changed, and puts the prompt and message lines back.
TEST(SignOffScreenTest, OnlyTheStoredByteOneSwitchesTheChimeAndTheStrikeOn) {
  for (std::uint8_t stored : {0, 1, 2}) {
    SignOffRig rig;
    rig.t.area.WriteAreaByte(layout::kChime, stored);
    rig.t.area.WriteAreaByte(layout::kStrikeHour, stored);
    rig.Run();
    EXPECT_EQ(rig.t.shell.signOff.clock.chimeOn, stored == 1) << int(stored);
    EXPECT_EQ(rig.t.shell.signOff.clock.strikeOn, stored == 1) << int(stored);
  }
}

TEST(SignOffScreenTest, ALaterVisitRedrawsOnlyWhatChanged) {
  SignOffRig rig;
  rig.keys().Extended(kF2);
  rig.Run();
  rig.t.test.Put(3, 10, 2, "X");
  rig.t.test.Put(3, 25, 6, "MESSAGE");
  rig.t.shell.state.activePage = 1;
  rig.t.shell.state.visiblePage = 1;
  rig.t.test.clock().Advance(1s);  // 09:30:01
  std::uint64_t before = rig.t.test.video().CellWrites();
  rig.keys().Then([&] {
    EXPECT_EQ(rig.ClockShown(13, 8), "09:30:01");
    EXPECT_EQ(rig.Title(), "  DECEMBER 2026 ");
    EXPECT_EQ(rig.Cells(10, 2, 1), "X");
    EXPECT_EQ(rig.Cells(25, 6, 68), kLegend + '\0');
    EXPECT_EQ(rig.t.test.video().VisiblePage(), 3);
  });
  rig.Run();
  std::uint64_t calendarAndLines = 16 + 56 + 6 * 78 + 2 * 78;  // at most
  EXPECT_LE(rig.t.test.video().CellWrites() - before, 49 + calendarAndLines);
}

TEST(SignOffScreenTest, TheIdleLimitDuringTheEntryComesBackToTheScreen) {
  SignOffRig rig;
  rig.keys().Extended(kF5);
  rig.keys().Press({0, 0});  // Ctrl+Break ends a field as the idle limit does
  EXPECT_THROW(ShowSignOffScreen(rig.t.shell), ui::IdleLimitReached);
  rig.keys().Then([&] {
    EXPECT_EQ(rig.Cells(24, 2, 78), rig.FillLine());
    EXPECT_EQ(rig.Cells(25, 6, 68), kLegend + '\0');
  });
  rig.Run();
}

TEST(SignOffScreenTest, ANewDateShowsTheNewMonthWithTodayMarked) {
  // At midnight, and when the clock jumps past it (a machine that was suspended).
  struct Case {
    pc::DateTime start;
    std::chrono::hours jump;
    std::string title;
    int dayRow, dayColumn, nameColumn;
  };
  for (const Case& c :
       {Case{{2026, 12, 31, 4, 23, 59, 58, 0}, 0h, "  JANUARY 2027  ", 13, 63, 60},
        Case{{2026, 12, 22, 2, 23, 30, 0, 0}, 8h, "  DECEMBER 2026 ", 19, 40, 36}}) {
    SignOffRig rig(c.start);
    rig.t.shell.state.jobCount = 2;  // the check of the new day shows its notice
    rig.keys().Then([&] { EXPECT_EQ(rig.Cells(25, 6, 68), kLegend + '\0'); });
    rig.keys().Then([&] { rig.t.test.clock().Advance(c.jump); });
    rig.keys().Pause(2500ms);
    rig.keys().Then([&] {
      EXPECT_EQ(rig.Title(), c.title);
      EXPECT_EQ(rig.CellAt(c.dayRow, c.dayColumn).attribute, 0x1E) << c.title;
      EXPECT_EQ(rig.CellAt(11, c.nameColumn).attribute, 0x1E) << c.title;
      EXPECT_EQ(rig.t.MessageLine(3), "MSGQ Update Required - JOBQ Active");  // checked again
    });
    rig.Run();
  }
}

// The message queue not brought up to date today and no job queued: the message utility's job
// goes to the job batch writer before the screen was ever on view.
TEST(SignOffScreenTest, TheDailyCheckCanHandOverBeforeTheScreenIsOnView) {
  SignOffRig rig;
  rig.t.area.WriteAreaByte(layout::kMessageQueueDay, 21);
  rig.t.test.machine().environment = {"COMSPEC=C:\\COMMAND.COM", "MSPEC=C:\\UTIL\\"};
  std::filesystem::create_directories(rig.t.test.DriveDirectory(3) / "UTIL");
  std::ofstream(rig.t.test.DriveDirectory(3) / "UTIL" / "TELO.EXE") << "MZ";
  EXPECT_EQ(ShowSignOffScreen(rig.t.shell), state::ScreenId::kDispatch);
  EXPECT_EQ(rig.t.shell.state.jobCount, 1);
  EXPECT_EQ(rig.t.test.video().VisiblePage(), 1);
}

TEST(SignOffScreenTest, WithoutAFillOnlyTheClockAndTheCalendarWriteTheUnlitCharacter) {
  SignOffRig rig;
  rig.t.area.WriteAreaByte(layout::kUnlitChar, ' ');
  rig.Run();
  EXPECT_EQ(rig.CellAt(10, 2), (pc::Cell{' ', 0x17}));  // as the page was cleared
  EXPECT_EQ(rig.CellAt(2, 13), (pc::Cell{' ', ui::Attribute(kUnlitColour, 1)}));  // clock
  EXPECT_EQ(rig.CellAt(13, 2), (pc::Cell{' ', ui::Attribute(kUnlitColour, 1)}));  // before 1
  EXPECT_EQ(rig.CellAt(23, 2), (pc::Cell{' ', ui::Attribute(kUnlitColour, 1)}));  // empty week
}

}  // namespace
}  // namespace signoff
