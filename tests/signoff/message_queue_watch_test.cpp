/*
 * Checks what the sign-off screen does when the message queue was last brought up to date on
 * another day. CheckMessageQueueDay compares the days first; then queued jobs put the update off
 * with a notice, while an empty queue receives the message utility as job 1 and the caller is told
 * to dispatch it. The utility's location comes from the environment, and a refused or absent
 * location leaves the queue empty.
 */
#include "signoff/message_queue_watch.hpp"

#include <gtest/gtest.h>

#include "state/error_trap.hpp"
#include "support/test_shell.hpp"
#include "ui/colours.hpp"

namespace signoff {
namespace {

using namespace std::chrono_literals;

// The sign-off screen on page 3 on the 22nd, the message queue last brought up to date on the
// 21st.
class MessageQueueWatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.AttachArea();
    t.ShowPage(3);
    t.shell.signOff.fillLine = std::string(78, '\xB1');
    t.shell.signOff.todayDay = 22;
    t.shell.signOff.lastUpdateDay = 21;
    // COMSPEC ends in the letters MSPEC, so the location must be looked up by its whole name.
    t.test.machine().environment = {"COMSPEC=C:\\COMMAND.COM", "MSPEC=C:\\UTIL\\"};
  }

  testing_machine::TestShell t;
};

TEST_F(MessageQueueWatchTest, UpToDateTodayThereIsNothingToDo) {
  t.shell.signOff.lastUpdateDay = 22;
  // Queued jobs would bring up the notice if the days were not compared first.
  t.shell.state.jobCount = 2;  // not even the notice
  std::string messageLine = t.test.Row(3, 25);
  EXPECT_EQ(CheckMessageQueueDay(t.shell), WatchResult::kNothingToDo);
  EXPECT_EQ(t.test.Row(3, 25), messageLine);
}

TEST_F(MessageQueueWatchTest, QueuedJobsPutOffTheUpdateWithANotice) {
  state::ShellState& state = t.shell.state;
  state.jobQueue[1] = {"C:\\PAY.EXE", ""};
  state.jobQueue[2] = {"C:\\STOCK.EXE", ""};
  state.jobCount = 2;
  EXPECT_EQ(CheckMessageQueueDay(t.shell), WatchResult::kNoticeShown);
  EXPECT_EQ(t.MessageLine(3), "MSGQ Update Required - JOBQ Active");
  EXPECT_EQ(t.test.Row(3, 24).substr(1, 78), t.shell.signOff.fillLine);
  EXPECT_EQ(t.test.CellAt(3, 24, 2).attribute, ui::Attribute(14, 1));  // highlight on back
  // Putting off the update must leave the user's jobs as they were.
  EXPECT_EQ(state.jobCount, 2);
  EXPECT_EQ(state.jobQueue[1].command, "C:\\PAY.EXE");
}

TEST_F(MessageQueueWatchTest, AnEmptyQueueGetsTheMessageUtilityAsItsOnlyJob) {
  struct Case {
    std::vector<std::string> environment;
    const char* command;
    const char* volumeId;
  };
  // EMSPEC wins over MSPEC when both are set. MVOL goes with the job on drive A: but not on C:,
  // and without MVOL the label stays empty.
  const Case cases[] = {
      {{"MSPEC=C:\\UTIL\\", "MVOL=MSGDISK"}, "C:\\UTIL\\TELO.EXE 9", ""},  // C: has no label
      {{"MSPEC=C:\\UTIL\\", "EMSPEC=A:\\MSG\\", "MVOL=MSGDISK"}, "A:\\MSG\\TELO.EXE 9", "MSGDISK"},
      {{"EMSPEC=A:\\MSG\\"}, "A:\\MSG\\TELO.EXE 9", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    t.test.machine().environment = c.environment;
    // A label left from earlier work must not reach the new job; the first and last cases would
    // show it.
    t.shell.workingEntry.volumeId = "OLD";
    // Each case queues a job, and one still counted would turn the next case into the notice. The
    // update day needs no reset, as the check itself does not mark today as done.
    t.shell.state.jobCount = 0;
    EXPECT_EQ(CheckMessageQueueDay(t.shell), WatchResult::kDispatch);
    EXPECT_EQ(t.shell.state.jobCount, 1);
    EXPECT_EQ(t.shell.state.jobQueue[1].command, c.command);
    EXPECT_EQ(t.shell.state.jobQueue[1].volumeId, c.volumeId);
  }
  EXPECT_TRUE(t.trap.reports.empty());
}

TEST_F(MessageQueueWatchTest, ARefusedLocationOfTheUtilityQueuesNothing) {
  t.test.machine().environment = {"MSPEC=Q:\\UTIL\\"};
  std::string shown;
  // The message is read from within the keyboard script, while it stands on the screen; the pause
  // then lets its time run out so that the call can return.
  t.test.keyboard().Then([&] { shown = t.MessageLine(3); });
  t.test.keyboard().Pause(7s);
  EXPECT_EQ(CheckMessageQueueDay(t.shell), WatchResult::kNothingToDo);
  EXPECT_EQ(shown, "SYS051 - INVALID DRIVE SPECIFICATION");
  EXPECT_EQ(t.shell.state.jobCount, 0);
  EXPECT_EQ(t.shell.state.jobQueue[1].command, "");
  // Later drawings of the calendar in the same run do not show the refusal again: no message
  // waits, so no time passes.
  auto before = t.test.clock().Monotonic();
  EXPECT_EQ(CheckMessageQueueDay(t.shell), WatchResult::kNothingToDo);
  // Equal times show that the second call did not wait for a message, though the environment is
  // still wrong.
  EXPECT_EQ(t.test.clock().Monotonic(), before);
}

TEST_F(MessageQueueWatchTest, NoLocationOfTheUtilityIsFailure200) {
  // Neither variable here gives a location: COMSPEC must not be taken for MSPEC, and MVOL is only
  // a label.
  t.test.machine().environment = {"COMSPEC=C:\\COMMAND.COM", "MVOL=MSGDISK"};
  EXPECT_THROW(CheckMessageQueueDay(t.shell), state::AbortRun);
  ASSERT_EQ(t.trap.reports.size(), 1u);
  EXPECT_EQ(t.trap.reports[0].errorNumber, 200);
  // The failure comes before anything is queued, so no half-made job is left behind.
  EXPECT_EQ(t.shell.state.jobCount, 0);
}

}  // namespace
}  // namespace signoff
