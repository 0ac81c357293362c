/*
 * The message queue screen runs on a simulated machine with scripted keys, and the tests inspect
 * the cells of page 2 while it waits. A rig writes message records and the status byte straight
 * into the resident memory the screen reads. Checks are queued among the keys with Then, so they
 * run in script order during the screen's waits, not where they are written. Every script must
 * therefore be complete before the screen is started, and it must end in something that leaves the
 * screen, such as F10, Ctrl+Break or the idle time.
 */
#include "queues/message_queue_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hardware/resident_layout.hpp"
#include "support/test_shell.hpp"
#include "ui/colours.hpp"

namespace queues {
namespace {

using namespace std::chrono_literals;
using state::ScreenId;
namespace layout = pc::resident;

constexpr std::uint8_t kF1 = 59, kF10 = 68, kPgUp = 73, kPgDn = 81;
// The high digit is the background, the low one the foreground: 0x17 is 7 on 1, 0x71 the same
// swapped, 0x1E the highlight 14 on 1.
constexpr std::uint8_t kNormal = 0x17, kReverse = 0x71, kDue = 0x1E;

// The screen on the test machine at 14:05, colours 7 on 1 with highlight 14, entered from the
// main menu (page 1 on view) by user 3, with the list empty and the status pending.
struct MessageQueueRig {
  MessageQueueRig() {
    t.AttachArea();
    t.ShowPage(1);
    t.shell.state.signedOnUser = 3;
    t.test.clock().Set({2026, 12, 22, 2, 14, 5, 0, 0});
    SetStatus(1);
    EndListAt(0);
  }

  void SetStatus(std::uint8_t status) { t.area.WriteAreaByte(layout::kMessageStatus, status); }
  // Points into the machine's resident memory, so a write changes what the screen will read. The
  // index is not checked: k must be from 0 to 49.
  std::uint8_t* Record(int k) {
    return &t.test.resident()[layout::kMessageBlockOffset + layout::kMessageRecordSize * k];
  }
  // A record is the minute, the hour, ten characters of name padded with blanks or cut, and the
  // number low byte first: 30000 is 0x7530, stored as 30 75. Note that the minute comes before the
  // hour.
  void PutMessage(int k, int hour, int minute, const std::string& recipient, int number) {
    std::uint8_t* record = Record(k);
    record[0] = static_cast<std::uint8_t>(minute);
    record[1] = static_cast<std::uint8_t>(hour);
    for (std::size_t i = 0; i < 10; ++i) record[2 + i] = i < recipient.size() ? recipient[i] : ' ';
    record[12] = static_cast<std::uint8_t>(number & 0xFF);
    record[13] = static_cast<std::uint8_t>(number >> 8);
  }
  // 0xFF in the minute byte ends the list. A full list of 50 has no record left for the marker, so
  // none is written.
  void EndListAt(int k) {
    if (k < 50) Record(k)[0] = 0xFF;
  }
  // Messages 0..count-1, due at 15:00 and later (not yet), record number 100 + k.
  void PutMessages(int count) {
    // The index doubles as the minute, which stays valid because a list has at most 50 records:
    // 15:00 to 15:49.
    for (int k = 0; k < count; ++k) PutMessage(k, 15, k, "R" + std::to_string(k), 100 + k);
    EndListAt(count);
  }

  testing_machine::ScriptedKeyboard& keys() { return t.test.keyboard(); }
  // Runs the screen through the scripted keys, then leaves it with F10.
  ScreenId Run() {
    // Goes behind whatever the test has already scripted, so queue keys and checks before calling
    // this.
    keys().Extended(kF10);
    return ShowMessageQueueScreen(t.shell);
  }

  // Rows and columns count from 1, while the string counts from 0.
  std::string Cells(int row, int column, int count) const {
    return t.test.Row(2, row).substr(static_cast<std::size_t>(column - 1),
                                     static_cast<std::size_t>(count));
  }
  pc::Cell CellAt(int row, int column) const { return t.test.CellAt(2, row, column); }
  // The record numbers the list shows, top down; a blank row ends them.
  std::vector<int> Listed() const {
    std::vector<int> numbers;
    for (int row = 5; row <= 22; ++row) {
      // The record number fills columns 57 to 61, right-aligned; stoi skips the leading blanks.
      // Rows 5 to 22 make the 18 lines of a page.
      std::string cells = Cells(row, 57, 5);
      if (cells == "     ") break;
      numbers.push_back(std::stoi(cells));
    }
    return numbers;
  }
  // Compares all 80 columns, so leftovers of an earlier page are noticed wherever they stand.
  bool RowsBlankFrom(int first) const {
    for (int row = first; row <= 22; ++row) {
      if (t.test.Row(2, row) != std::string(80, ' ')) return false;
    }
    return true;
  }
  // Both ends are included; from above to gives an empty list.
  static std::vector<int> Numbers(int from, int to) {
    std::vector<int> numbers;
    for (int n = from; n <= to; ++n) numbers.push_back(n);
    return numbers;
  }

  testing_machine::TestShell t;
};

TEST(MessageQueueScreenTest, ShowsTheFrameTheListAndTheClockOnPageTwo) {
  MessageQueueRig rig;
  rig.PutMessage(0, 13, 59, "SMITH", 7);
  // Due in the very minute the clock shows, which already counts as due; the next message, at
  // 14:06, does not.
  rig.PutMessage(1, 14, 5, "DOE", 12);
  rig.PutMessage(2, 14, 6, "BROWN", 30000);
  rig.EndListAt(3);
  rig.SetStatus(2);
  rig.keys().Then([&] {
    EXPECT_EQ(rig.t.test.video().VisiblePage(), 2);
    EXPECT_EQ(rig.Cells(1, 37, 8), "\xBA MSGQ \xBA");
    EXPECT_EQ(rig.Cells(2, 1, 3), "\xD4\xCD\xCD");
    EXPECT_EQ(rig.Cells(3, 2, 78), std::string(15, ' ') + "RECIPIENT" + std::string(11, ' ') +
                                       "TIME DUE" + std::string(11, ' ') + "RECORD NO." +
                                       std::string(14, ' '));
    EXPECT_EQ(rig.CellAt(3, 2).attribute, kReverse);
    EXPECT_EQ(rig.CellAt(3, 79).attribute, kReverse);
    EXPECT_EQ(rig.Cells(4, 1, 79), " " + std::string(78, '\xC4'));
    EXPECT_EQ(rig.Cells(5, 1, 79), std::string(16, ' ') + "SMITH     " + std::string(12, ' ') +
                                       "13:59" + std::string(13, ' ') + "    7" +
                                       std::string(18, ' '));
    EXPECT_EQ(rig.Cells(6, 17, 45),
              "DOE" + std::string(19, ' ') + "14:05" + std::string(16, ' ') + "12");
    EXPECT_EQ(rig.Cells(7, 39, 23), "14:06" + std::string(13, ' ') + "30000");
    // The highlight spans the row from column 1 to 79, blanks included, as this check and the next
    // show at its two ends.
    EXPECT_EQ(rig.CellAt(5, 1).attribute, kDue);
    EXPECT_EQ(rig.CellAt(6, 79).attribute, kDue);
    EXPECT_EQ(rig.CellAt(7, 39).attribute, kNormal);  // a minute from now
    EXPECT_TRUE(rig.RowsBlankFrom(8));
    // The clock takes 7 cells from column 72, a blank on either side of the time, between frame
    // characters in columns 70, 71, 79 and 80.
    EXPECT_EQ(rig.Cells(23, 70, 11), "\xCD\xB9 14:05 \xCC\xB8");
    EXPECT_EQ(rig.CellAt(23, 72).attribute, kReverse);
    EXPECT_EQ(rig.CellAt(23, 71).attribute, kNormal);
    EXPECT_EQ(rig.t.PromptLine(2), "MSGQ Status = Messages Due");
    EXPECT_EQ(rig.t.MessageLine(2), "PgUp  PgDn  F10 End");
  });
  EXPECT_EQ(rig.Run(), ScreenId::kShowMenu);
  EXPECT_EQ(rig.t.shell.state.page2Frame, state::Page2Frame::kMessageQueue);
  EXPECT_EQ(rig.t.shell.state.signedOnUser, 3);
}

TEST(MessageQueueScreenTest, StatusTextsOfTheStatusByte) {
  // The 7 shows that a status beyond 2 also reads as due.
  for (auto [status, text] :
       {std::pair{1, "Messages Pending"}, {2, "Messages Due"}, {7, "Messages Due"}}) {
    MessageQueueRig rig;
    rig.PutMessages(1);
    rig.SetStatus(static_cast<std::uint8_t>(status));
    std::string expected = std::string("MSGQ Status = ") + text;
    rig.keys().Then([&] { EXPECT_EQ(rig.t.PromptLine(2), expected); });
    rig.Run();
  }
}

// The list from record 0 on; each step is a key and the records then on view.
TEST(MessageQueueScreenTest, PagesEighteenAtATimeAndStopsAtTheEnds) {
  struct Step {
    std::uint8_t key;
    std::vector<int> listed;
  };
  struct Case {
    const char* name;
    int messages;
    std::vector<Step> steps;
  };
  const std::vector<int> none;
  const std::vector<int> first = MessageQueueRig::Numbers(100, 117);
  // With exactly 18 messages PgDn still leads to one blank page, where a second PgDn stays. Fifty
  // messages fill pages of 18, 18 and 14, so the last starts at 136 and a further PgDn leaves it
  // on view.
  for (const Case& c : {
           Case{"empty with status pending", 0, {{kPgDn, none}, {kPgUp, none}}},
           Case{"exactly 18", 18, {{kPgDn, none}, {kPgDn, none}, {kPgUp, first}}},
           Case{"19", 19, {{kPgDn, {118}}, {kPgUp, first}, {kPgUp, first}}},
           Case{"50 without a marker",
                50,
                {{kPgDn, MessageQueueRig::Numbers(118, 135)},
                 {kPgDn, MessageQueueRig::Numbers(136, 149)},
                 {kPgDn, MessageQueueRig::Numbers(136, 149)},
                 {kPgUp, MessageQueueRig::Numbers(118, 135)}}},
       }) {
    MessageQueueRig rig;
    rig.PutMessages(c.messages);
    // The first page at entry: as many of the numbers from 100 as there are messages, at most 18.
    std::vector<int> atEntry(first.begin(), first.begin() + std::min(c.messages, 18));
    rig.keys().Then([&] { EXPECT_EQ(rig.Listed(), atEntry) << c.name; });
    for (const Step& step : c.steps) {
      rig.keys().Extended(step.key);
      // Runs later, inside Run, so the captured step must still exist then; it refers to an
      // element of c.steps, which outlives the rig.
      rig.keys().Then([&] {
        EXPECT_EQ(rig.Listed(), step.listed) << c.name;
        // The list starts in row 5, so one message means blank rows from 6 on. This catches rows
        // left over from a fuller page.
        EXPECT_TRUE(rig.RowsBlankFrom(5 + static_cast<int>(step.listed.size()))) << c.name;
        EXPECT_EQ(rig.t.PromptLine(2), "MSGQ Status = Messages Pending") << c.name;
      });
    }
    rig.Run();
  }
}

TEST(MessageQueueScreenTest, AnEmptyQueueIsReportedAndTheScreenNotShown) {
  // Tried with and without a user, since that decides where the screen leads afterwards.
  for (int signedOn : {3, 0}) {
    MessageQueueRig rig;
    rig.t.shell.state.signedOnUser = signedOn;
    rig.SetStatus(0);
    rig.keys().Then([&] { EXPECT_EQ(rig.t.MessageLine(1), "MSGQ Empty"); });
    // The report on page 1 waits for a key, here the space bar. Run is not used, as no F10 is
    // needed to leave.
    rig.keys().Press({' ', 57});
    EXPECT_EQ(ShowMessageQueueScreen(rig.t.shell),
              signedOn != 0 ? ScreenId::kShowMenu : ScreenId::kSignOff);
    EXPECT_EQ(rig.t.test.video().VisiblePage(), 1);
    // Page 2 must not be marked as holding this frame, or a later visit would skip drawing it.
    EXPECT_EQ(rig.t.shell.state.page2Frame, state::Page2Frame::kNeither);
  }
}

// Leads to the same screen as a sign-off, but records no sign event.
TEST(MessageQueueScreenTest, EnteredWithNobodySignedOnF10GoesToTheSignOffScreen) {
  MessageQueueRig rig;
  rig.t.shell.state.signedOnUser = 0;
  rig.PutMessages(2);
  EXPECT_EQ(rig.Run(), ScreenId::kSignOff);
  EXPECT_TRUE(rig.t.test.signEvents().empty());  // nobody to sign off
}

// The waits are fields of no length: they set the keyboard's lock states as every field does,
// Caps Lock on and the others off.
TEST(MessageQueueScreenTest, TheWaitsSetTheKeyboardsLockStates) {
  MessageQueueRig rig;
  rig.PutMessages(2);
  // Each lock starts opposite to the state expected below, so one the screen did not set would
  // show.
  rig.t.test.keyboard().SetLocks({true, false, true, true});
  rig.keys().Then([&] {
    EXPECT_EQ(rig.t.test.keyboard().Locks(), (pc::LockStates{false, true, false, false}));
  });
  rig.Run();
}

// Ctrl+Break ends the screen as it ends every field: with a sign-off.
TEST(MessageQueueScreenTest, CtrlBreakSignsOff) {
  MessageQueueRig rig;
  rig.PutMessages(2);
  // Ctrl+Break reaches the program as a key with character and scan code 0.
  rig.keys().Press({0, 0});
  EXPECT_EQ(ShowMessageQueueScreen(rig.t.shell), ScreenId::kSignOff);
  EXPECT_EQ(rig.t.shell.state.signedOnUser, 0);
  ASSERT_EQ(rig.t.test.signEvents().size(), 1u);
  EXPECT_EQ(rig.t.test.signEvents()[0].kind, pc::SignEventKind::kSignOff);
}

// The idle time runs from the entry or the last change of page, whatever other keys come in
// between: a burst of keys does not bring the sign-off nearer, a late key does not put it off.
TEST(MessageQueueScreenTest, SignsOffAfterTheIdleTimeWhateverOtherKeysCome) {
  // A keyAt100Seconds of 0 stands for no key. With two idle minutes the sign-off is due at 120 s;
  // PgDn at 100 s changes the page and starts the time anew, giving 100 + 120 = 220 s. PgUp on the
  // first page changes nothing and so does not count.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> keysAtOnce;
    std::uint8_t keyAt100Seconds;
    std::chrono::seconds signOffAt;
  };
  for (const Case& c :
       {Case{"no key", {}, 0, 120s},
        Case{"a burst of F1 and an F1 later", std::vector<std::uint8_t>(300, kF1), kF1, 120s},
        Case{"PgUp on the first page", {kPgUp, kPgUp}, kPgUp, 120s},
        Case{"PgDn to the second page", {}, kPgDn, 220s}}) {
    MessageQueueRig rig;
    rig.t.shell.state.idleMinutes = 2;
    // Twenty messages leave two for a second page, without which PgDn would have less to show.
    rig.PutMessages(20);
    for (std::uint8_t key : c.keysAtOnce) rig.keys().Extended(key);
    rig.keys().Pause(100s);
    if (c.keyAt100Seconds != 0) rig.keys().Extended(c.keyAt100Seconds);
    EXPECT_EQ(ShowMessageQueueScreen(rig.t.shell), ScreenId::kSignOff) << c.name;
    EXPECT_EQ(rig.t.shell.state.signedOnUser, 0) << c.name;
    ASSERT_EQ(rig.t.test.signEvents().size(), 1u) << c.name;
    EXPECT_EQ(rig.t.test.signEvents()[0].kind, pc::SignEventKind::kIdleSignOff) << c.name;
    auto waited = rig.t.test.clock().Monotonic();
    EXPECT_GE(waited, c.signOffAt) << c.name;
    // The screen may notice the end of the idle time up to a second late, but not early.
    EXPECT_LT(waited, c.signOffAt + 1s) << c.name;
  }
}

// While the list is on view, each second's pass writes the clock and what changed: the row of
// a message that fell due, the status text the loader changed, and nothing else.
TEST(MessageQueueScreenTest, AMessageFallingDueIsHighlightedWithoutAKey) {
  MessageQueueRig rig;
  // Two seconds before the minute in which the second message falls due.
  rig.t.test.clock().Set({2026, 12, 22, 2, 14, 5, 58, 0});
  rig.PutMessage(0, 14, 5, "SMITH", 1);
  rig.PutMessage(1, 14, 6, "DOE", 2);
  rig.EndListAt(2);
  // Holds the video's count of written cells at the last check, so that the differences below show
  // what one pass wrote.
  std::uint64_t writes = 0;
  auto& video = rig.t.test.video();
  rig.keys().Then([&] {
    EXPECT_EQ(rig.CellAt(5, 17).attribute, kDue);
    EXPECT_EQ(rig.CellAt(6, 17).attribute, kNormal);
    writes = video.CellWrites();
  });
  // Each check comes half a second after a pass.
  rig.keys().Pause(1500ms);  // the pass at 14:05:59
  rig.keys().Then([&] {
    // The 7 cells are the time with a blank on either side, written even though the minute has not
    // changed.
    EXPECT_EQ(video.CellWrites() - writes, 7u) << "the clock alone";
    EXPECT_EQ(rig.CellAt(6, 17).attribute, kNormal);
    writes = video.CellWrites();
  });
  rig.keys().Pause(1s);  // 14:06:00
  rig.keys().Then([&] {
    EXPECT_EQ(rig.CellAt(6, 17).attribute, kDue);
    EXPECT_EQ(rig.CellAt(6, 1).attribute, kDue);
    EXPECT_EQ(rig.Cells(23, 72, 7), " 14:06 ");
    // The row counts 79 cells, columns 1 to 79. The other row is already highlighted and must not
    // be written again.
    EXPECT_EQ(video.CellWrites() - writes, 7u + 79u) << "the clock and the row that fell due";
    EXPECT_EQ(rig.t.PromptLine(2), "MSGQ Status = Messages Pending");
    rig.SetStatus(2);  // as the loader does at the minute
    // Counted afresh after the status change, so the next difference covers just the pass that
    // shows it.
    writes = video.CellWrites();
  });
  rig.keys().Pause(1s);
  rig.keys().Then([&] {
    EXPECT_EQ(rig.t.PromptLine(2), "MSGQ Status = Messages Due");
    // Changing the status text rewrites two lines of 78 cells, besides the clock.
    EXPECT_EQ(video.CellWrites() - writes, 7u + 2u * 78u) << "the clock and the prompt lines";
  });
  rig.Run();
}

// page2Frame tells the screen whose frame page 2 holds. The first visit sets it, so the marks put
// over the heading and header survive the second, while the list area is drawn anew.
TEST(MessageQueueScreenTest, ASecondVisitDrawsOnlyTheListUnlessTheJobQueueUsedThePage) {
  MessageQueueRig rig;
  rig.PutMessages(3);
  rig.Run();
  rig.t.test.Put(2, 3, 17, "XXXXXXXXX");  // over RECIPIENT
  rig.t.test.Put(2, 1, 30, "XXXX");       // in the header
  rig.t.test.Put(2, 6, 17, "YYY");        // over the second message
  rig.PutMessages(1);
  rig.keys().Then([&] {
    EXPECT_EQ(rig.Cells(3, 17, 9), "XXXXXXXXX");
    EXPECT_EQ(rig.Cells(1, 30, 4), "XXXX");
    EXPECT_EQ(rig.Listed(), std::vector<int>{100});
    // The list shrank from three messages to one, so row 6 with its YYY must have been blanked.
    EXPECT_TRUE(rig.RowsBlankFrom(6));
  });
  rig.Run();

  // Stands in for a visit to the job queue: the frame must now be redrawn, which removes the
  // marks, and page 2 claimed again.
  rig.t.shell.state.page2Frame = state::Page2Frame::kJobQueue;
  rig.keys().Then([&] {
    EXPECT_EQ(rig.Cells(3, 17, 9), "RECIPIENT");
    EXPECT_EQ(rig.Cells(1, 30, 4), std::string(4, '\xB1'));
  });
  rig.Run();
  EXPECT_EQ(rig.t.shell.state.page2Frame, state::Page2Frame::kMessageQueue);
}

}  // namespace
}  // namespace queues
