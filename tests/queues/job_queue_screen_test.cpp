/*
 * Plays scripted keys into the job queue screen and looks at what it writes on video page 2, what
 * it leaves in the shell's state and which screen it names next. A test first queues jobs, keys,
 * checks and pauses; the script is played when Run() enters the screen, and a check runs at the
 * wait it was queued for. The script has to bring the screen to its end, often with a last F10,
 * for Run() to return.
 */
#include "queues/job_queue_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_shell.hpp"
#include "ui/field_editor.hpp"

namespace queues {

using state::ScreenId;

namespace {

using namespace std::chrono_literals;

// Scan codes of the extended keys; 111 is Alt+F8, which the screen's key line calls F38. In an
// attribute the high digit is the background and the low one the foreground, so 0x71 is 0x17 with
// the colours exchanged.
constexpr std::uint8_t kF5 = 63, kF6 = 64, kF10 = 68, kPgUp = 73, kPgDn = 81, kF38 = 111;
constexpr std::uint8_t kNormal = 0x17, kReverse = 0x71;  // 7 on 1, and 1 on 7
const std::string kListKeys = "PgUp  PgDn  F5 Change Seq.  F6 Delete  F38 Rel.JOBQ  F10 End";
const std::string kOutOfRange = "SYS001 - PARAMETER OUT OF SPECIFIED RANGE";

// The job queue screen on the test machine, entered from the main menu on page 1 (7 on 1) by a
// signed-on user.
class JobQueueScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.ShowPage(1);
    t.shell.state.signedOnUser = 1;
  }
  void TearDown() override {
    // Keys left over mean that the screen returned early, and what was scripted after that point
    // was not tried.
    EXPECT_TRUE(keys().Empty()) << "the screen left before the script ended";
  }

  void Queue(const std::vector<std::string>& commands) {
    for (const std::string& command : commands) {
      state::ShellState& state = t.shell.state;
      // The count goes up first because the jobs are numbered from 1 and use that number as their
      // index. The volume ID is made from the command, so a test can see that both move together.
      ++state.jobCount;
      state.jobQueue[static_cast<std::size_t>(state.jobCount)] = {command, "VOL" + command};
    }
  }
  void QueueNumbered(int count) {
    for (int n = 1; n <= count; ++n) Queue({"C:\\JOB" + std::to_string(n) + ".EXE"});
  }
  std::vector<std::string> Commands() const {
    std::vector<std::string> commands;
    for (int n = 1; n <= t.shell.state.jobCount; ++n) {
      commands.push_back(t.shell.state.jobQueue[static_cast<std::size_t>(n)].command);
    }
    return commands;
  }
  ScreenId Run() { return ShowJobQueueScreen(t.shell); }
  testing_machine::ScriptedKeyboard& keys() { return t.test.keyboard(); }

  std::string Row(int row) const { return t.test.Row(2, row); }
  // The job number that row `row` lists, or "" for a blank row.
  std::string Listed(int row) const { return t.Trimmed(Row(row).substr(2, 3)); }
  bool Blank(int row) const { return Row(row) == std::string(80, ' '); }
  // Runs `check` when the screen next waits for a key.
  void Then(std::function<void()> check) { keys().Then(std::move(check)); }
  // Keeps what the message line shows at the next wait, then lets the message run out (an
  // error waits 6 seconds, a notice of the queue 3): a pause beyond its wait, so that the next
  // key reaches the screen, or at the end of the script one exactly as long.
  void Shown(std::chrono::seconds wait = 7s) {
    // The page on view is looked up at the wait, as an empty queue is reported on page 1 and a
    // wrong number on page 2.
    Then([this] { shown.push_back(t.MessageLine(t.shell.state.visiblePage)); });
    keys().Pause(wait);
  }
  int Beeps() {
    int beeps = 0;
    for (const auto& tone : t.test.speaker().tones()) beeps += tone.frequencyHz < 60 ? 1 : 0;
    return beeps;
  }

  testing_machine::TestShell t;
  std::vector<std::string> shown;
};

TEST_F(JobQueueScreenTest, ListsTheJobsUnderItsFrameOnPageTwo) {
  // 99 characters, 27 more than the 72 that fit from column 8 to column 79.
  std::string longText = "C:\\UTIL\\LOG.EXE " + std::string(80, 'W') + "END";
  Queue({"C:\\PAY.EXE", longText, "DIR A:"});
  // Row 10 lies below the three jobs, so the listing has to blank it.
  t.test.Put(2, 10, 1, "left by an earlier listing");
  Then([this, longText] {
    EXPECT_EQ(Row(1).substr(36, 8), "\xBA JOBQ \xBA");
    EXPECT_EQ(Row(2)[0], '\xD4');
    EXPECT_EQ(Row(23)[0], '\xD5');
    EXPECT_EQ(Row(3).substr(1, 78), " SEQ  JOB FILESPEC" + std::string(60, ' '));
    EXPECT_EQ(t.test.CellAt(2, 3, 2).attribute, kReverse);
    EXPECT_EQ(t.test.CellAt(2, 3, 79).attribute, kReverse);
    EXPECT_EQ(Row(4).substr(0, 79), " " + std::string(78, '\xC4'));
    EXPECT_EQ(Row(5).substr(0, 79), "    1  C:\\PAY.EXE" + std::string(62, ' '));
    // Cut after its 72nd character, so that the row ends in column 79.
    EXPECT_EQ(Row(6).substr(0, 80), "    2  " + longText.substr(0, 72) + " ");
    EXPECT_EQ(Row(7).substr(0, 13), "    3  DIR A:");
    // The reverse field holds the three columns of the number, 3 to 5; columns 2 and 6 show that
    // it ends there.
    EXPECT_EQ(t.test.CellAt(2, 5, 2).attribute, kNormal);
    EXPECT_EQ(t.test.CellAt(2, 5, 3).attribute, kReverse);
    EXPECT_EQ(t.test.CellAt(2, 5, 5).attribute, kReverse);
    EXPECT_EQ(t.test.CellAt(2, 5, 6).attribute, kNormal);
    EXPECT_EQ(t.test.CellAt(2, 5, 79).attribute, kNormal);
    for (int row = 8; row <= 22; ++row) EXPECT_TRUE(Blank(row)) << row;
    EXPECT_EQ(t.PromptLine(2), "Select Function...");
    EXPECT_EQ(t.MessageLine(2), kListKeys);
    EXPECT_EQ(t.test.video().VisiblePage(), 2);
  });
  keys().Extended(kF10);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(t.shell.state.jobQueue[2].command, longText);  // the job keeps its whole text
  EXPECT_EQ(t.shell.state.page2Frame, state::Page2Frame::kJobQueue);
}

TEST_F(JobQueueScreenTest, PgDnShowsTheNineteenthJobAloneAndPgUpGoesBack) {
  // One job more than the eighteen rows hold, so the second page consists of job 19 alone.
  QueueNumbered(19);
  keys().Extended(kPgDn);
  Then([this] {
    EXPECT_EQ(Listed(5), "19");
    EXPECT_EQ(Row(5).substr(7, 12), "C:\\JOB19.EXE");
    for (int row = 6; row <= 22; ++row) EXPECT_TRUE(Blank(row)) << row;
  });
  keys().Extended(kPgDn);  // nothing after job 19
  Then([this] { EXPECT_EQ(Listed(5), "19"); });
  keys().Extended(kPgUp);
  Then([this] {
    for (int row = 5; row <= 22; ++row) EXPECT_EQ(Listed(row), std::to_string(row - 4));
  });
  keys().Extended(kPgUp);  // nothing before job 1
  Then([this] { EXPECT_EQ(Listed(5), "1"); });
  keys().Extended(kF10);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
}

TEST_F(JobQueueScreenTest, WithEighteenJobsPgDnChangesNothing) {
  QueueNumbered(18);
  // The next page would start at job 19, past the last one, so firstListed stays at 1.
  keys().Extended(kPgDn);
  Then([this] {
    EXPECT_EQ(Listed(5), "1");
    EXPECT_EQ(Listed(22), "18");
    EXPECT_EQ(t.shell.state.firstListed, 1);
  });
  keys().Extended(kF10);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
}

TEST_F(JobQueueScreenTest, AnEmptyQueueIsReportedOnTheMainMenuAndPageTwoIsLeftAlone) {
  std::uint64_t before = t.test.video().CellWrites();
  Shown(3s);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(shown, std::vector<std::string>{"JOBQ Empty"});
  EXPECT_EQ(t.test.video().VisiblePage(), 1);
  EXPECT_TRUE(Blank(5));
  EXPECT_GT(t.test.video().CellWrites(), before);  // the message, on page 1
}

TEST_F(JobQueueScreenTest, RefusesEveryNumberOutsideTheQueueAndRoundsHalvesUp) {
  Queue({"A", "B", "C", "D", "E"});
  keys().Extended(kF5);
  Then([this] { EXPECT_EQ(t.PromptLine(2), "Enter Current Seq.# - New Seq.#"); });
  // With five jobs, 0 and 6 lie just outside on either side; the last two texts lack one of the
  // numbers. Each text gives the message and the field asks again.
  for (std::string text : {"0-1", "6-1", "3-0", "3-6", "3", "-3"}) {
    keys().Type(text + "\r");
    Shown();
    Then([this] { EXPECT_EQ(t.PromptLine(2), "Enter Current Seq.# - New Seq.#"); });
  }
  keys().Type("\r");  // an empty field asks again, without a message
  // 2.5 becomes 3, so C moves to place 1 and A and B each go down one. Rounding halves to even
  // would give 2 and move B instead.
  keys().Type("2.5-1\r");
  Then([this] {
    EXPECT_EQ(t.PromptLine(2), "Select Function...");
    EXPECT_EQ(Row(5).substr(7, 1), "C");
    EXPECT_EQ(Row(6).substr(7, 1), "A");
  });
  keys().Extended(kF10);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(shown, std::vector<std::string>(6, kOutOfRange));
  EXPECT_EQ(Commands(), (std::vector<std::string>{"C", "A", "B", "D", "E"}));
  EXPECT_EQ(t.shell.state.jobQueue[1].volumeId, "VOLC");
}

TEST_F(JobQueueScreenTest, F10LeavesAChangeOfOrderOrADeletionForTheList) {
  Queue({"A", "B"});
  keys().Extended(kF5);
  // The entry is left half typed: F10 drops it and goes back to the list. The next F10 does the
  // same for the deletion, and the third leaves the screen.
  keys().Type("2-");
  keys().Extended(kF10);
  keys().Extended(kF6);
  keys().Extended(kF10);
  Then([this] { EXPECT_EQ(t.PromptLine(2), "Select Function..."); });
  keys().Extended(kF10);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(JobQueueScreenTest, DeletesAJobAfterACapitalYAndClosesTheGap) {
  Queue({"A", "B", "C", "D", "E"});
  keys().Extended(kF6);
  Then([this] { EXPECT_EQ(t.PromptLine(2), "Delete Seq.#"); });
  keys().Type("2\r");
  Then([this] {
    EXPECT_EQ(t.PromptLine(2), "Delete Seq.# 2 - Are You Sure ?");
    EXPECT_EQ(t.MessageLine(2), "F10 End");
  });
  keys().Type("Y\r");
  Then([this] {
    EXPECT_EQ(Row(6).substr(7, 1), "C");
    EXPECT_EQ(Listed(8), "4");
    EXPECT_TRUE(Blank(9));
  });
  keys().Extended(kF10);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"A", "C", "D", "E"}));
  // The last job moved up to slot 4, so slot 5, now beyond the count, must be emptied and not keep
  // a second E.
  EXPECT_EQ(t.shell.state.jobQueue[5].command, "");
  EXPECT_EQ(t.shell.state.jobQueue[5].volumeId, "");
}

TEST_F(JobQueueScreenTest, OnlyACapitalYConfirmsAndF10ThereOnlyBeeps) {
  Queue({"A", "B", "C"});
  keys().Extended(kF6);
  keys().Type("4\r");  // no job 4
  Shown();
  keys().Type("2\r");
  keys().Extended(kF10);
  Then([this] {
    // The one low tone is for F10; the wrong number before it gave a message without one.
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(t.PromptLine(2), "Delete Seq.# 2 - Are You Sure ?");
  });
  keys().Type("y\r");
  Then([this] { EXPECT_EQ(t.PromptLine(2), "Delete Seq.#"); });
  keys().Type("2\r");
  keys().Type("\r");  // no answer deletes nothing either
  Then([this] { EXPECT_EQ(t.PromptLine(2), "Delete Seq.#"); });
  keys().Extended(kF10);
  keys().Extended(kF10);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(shown, std::vector<std::string>{kOutOfRange});
  EXPECT_EQ(Commands(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(JobQueueScreenTest, DeletingTheOnlyJobReportsTheEmptyQueueAndGoesToTheMainMenu) {
  Queue({"A"});
  keys().Extended(kF6);
  keys().Type("1\rY\r");
  Shown(3s);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(shown, std::vector<std::string>{"JOBQ Empty"});
  EXPECT_EQ(t.shell.state.jobCount, 0);
}

TEST_F(JobQueueScreenTest, DeletingTheNineteenthJobFromTheSecondPageListsFromJobOneAgain) {
  QueueNumbered(19);
  keys().Extended(kPgDn);
  keys().Extended(kF6);
  // With 18 jobs left a page starting at 19 would be empty, so the list goes back to its first
  // page.
  keys().Type("19\rY\r");
  Then([this] {
    EXPECT_EQ(t.shell.state.firstListed, 1);
    for (int row = 5; row <= 22; ++row) EXPECT_EQ(Listed(row), std::to_string(row - 4));
  });
  keys().Extended(kF10);
  EXPECT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(t.shell.state.jobCount, 18);
}

TEST_F(JobQueueScreenTest, AltF8ReleasesTheQueueInTheOrderShown) {
  Queue({"A", "B", "C"});
  keys().Extended(kF5);
  // C goes to the top and A and B follow, and the queue keeps that order when the screen hands
  // over to the dispatch.
  keys().Type("3-1\r");
  keys().Extended(kF38);
  EXPECT_EQ(Run(), ScreenId::kDispatch);
  EXPECT_EQ(Commands(), (std::vector<std::string>{"C", "A", "B"}));
}

TEST_F(JobQueueScreenTest, DrawsItsFrameAgainOnlyWhenTheMessageQueueScreenUsedPageTwo) {
  Queue({"A"});
  keys().Extended(kF10);
  ASSERT_EQ(Run(), ScreenId::kShowMenu);
  // Row 3 belongs to the frame and row 5 to the list, so the two marks show separately which of
  // them the next visit writes.
  t.test.Put(2, 3, 2, "kept");
  t.test.Put(2, 5, 8, "Z");
  keys().Extended(kF10);
  ASSERT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(Row(3).substr(1, 4), "kept");
  EXPECT_EQ(Row(5).substr(7, 1), "A");  // the list is always written again
  t.shell.state.page2Frame = state::Page2Frame::kMessageQueue;
  keys().Extended(kF10);
  ASSERT_EQ(Run(), ScreenId::kShowMenu);
  EXPECT_EQ(Row(3).substr(1, 18), " SEQ  JOB FILESPEC");
}

TEST_F(JobQueueScreenTest, TheIdleLimitLeavesTheScreen) {
  Queue({"A"});
  t.shell.state.idleMinutes = 1;
  // No key follows, so the one idle minute runs out in the number field. The exception passes
  // through the screen, which then names no next screen and leaves the job queued.
  keys().Extended(kF6);  // in a field of its own as well as at the list
  EXPECT_THROW(Run(), ui::IdleLimitReached);
  EXPECT_EQ(t.shell.state.jobCount, 1);
}

}  // namespace
}  // namespace queues
