// Ctrl+C in a job of the session's own batch: Y drops the jobs that are left and starts the
// shell again, for only EXIT ends a session; any other batch ends on Y as DOS ends it.
#include "command/session_batch.hpp"

#include <gtest/gtest.h>

#include "command/composed_batch.hpp"
#include "command/processor_fixture.hpp"
#include "home/session.hpp"
#include "support/scoped_environment.hpp"

namespace testing_machine {
namespace {

class SessionBatchTest : public ProcessorTest {
 protected:
  void SetUp() override {
    session_.Set(pc::kSessionVariable, "1");
    state_.environment.Set("JSPEC", "C:\\QUEUE\\");
    MakeScript(kC, "QUEUE/KIPA.COM", "exit 0");
    // Ctrl+C: the job dies of SIGINT, as it does when the key reaches it.
    MakeScript(kC, "QUEUE/WAIT.COM", "kill -INT $$");
    MakeScript(kC, "QUEUE/SHOW.COM", "exit 0");
    // The shell: the first time it leaves the queue to the batch; the second time the operator
    // ends the session, as EXIT on the menu does.
    MakeFile(kC, "QUEUE/EXIT.BAT", ComposedBatch({{"EXIT", ""}}));
    MakeScript(kC, "QUEUE/DARO.EXE",
               "if [ -e started ]; then mv EXIT.BAT JOBQ.BAT; else touch started; fi");
    MakeFile(kC, "QUEUE/JOBQ.BAT",
             ComposedBatch(
                 {{"C:\\QUEUE\\WAIT.COM", ""}, {"C:\\QUEUE\\SHOW.COM TWO", ""}, {"DIR A:", ""}}));
  }

  ScopedEnvironment session_;
  const std::string echoOff_ = "\r\nC>ECHO OFF\r\n";
  const std::string shellStarts_ = "\nLoading DARO\r\n";
  const std::string waitStarts_ = "\nLoading C:\\QUEUE\\WAIT.COM\r\n";
};

TEST_F(SessionBatchTest, YesDropsTheJobsLeftAndStartsTheShellAgain) {
  console_.keys = "yx";
  EXPECT_EQ(Run("C:\\QUEUE\\JOBQ.BAT"),
            echoOff_ + shellStarts_ + waitStarts_ + "\r\nTerminate batch job (Y/N)? Y\r\n" +
                "Jobs dropped: C:\\QUEUE\\SHOW.COM TWO, DIR A:\r\n" +
                "Strike a key when ready . . . \r\n" + shellStarts_ + "\nDARO Terminated\r\n");
}

TEST_F(SessionBatchTest, NoGoesOnWithTheNextJob) {
  console_.keys = "n";
  MakeScript(kC, "QUEUE/SHOW.COM", "mv EXIT.BAT JOBQ.BAT");  // the next job ends the session
  EXPECT_EQ(Run("C:\\QUEUE\\JOBQ.BAT"), echoOff_ + shellStarts_ + waitStarts_ +
                                            "\r\nTerminate batch job (Y/N)? N\r\n" +
                                            "\nLoading C:\\QUEUE\\SHOW.COM TWO\r\n");
}

TEST_F(SessionBatchTest, WithNobodyToAnswerTheBatchEndsRatherThanStartAgain) {
  console_.keys = "";
  EXPECT_EQ(Run("C:\\QUEUE\\JOBQ.BAT"),
            echoOff_ + shellStarts_ + waitStarts_ + "\r\nTerminate batch job (Y/N)? Y\r\n");
  console_.keys = "y";
  std::filesystem::remove(Host(kC, "QUEUE/started"));
  EXPECT_EQ(Run("C:\\QUEUE\\JOBQ.BAT"), echoOff_ + shellStarts_ + waitStarts_ +
                                            "\r\nTerminate batch job (Y/N)? Y\r\n" +
                                            "Jobs dropped: C:\\QUEUE\\SHOW.COM TWO, DIR A:\r\n" +
                                            "Strike a key when ready . . . \r\n");
}

TEST_F(SessionBatchTest, AnotherBatchEndsOnYes) {
  MakeFile(kC, "QUEUE/OTHER.BAT", "@ECHO OFF\r\n:JOB00\r\nC:\\QUEUE\\WAIT\r\nECHO after\r\n");
  console_.keys = "y";
  EXPECT_EQ(Run("C:\\QUEUE\\OTHER.BAT"), "\r\nTerminate batch job (Y/N)? Y\r\n");
}

TEST_F(SessionBatchTest, OutsideASessionTheBatchEndsOnYes) {
  session_.Set(pc::kSessionVariable, nullptr);
  console_.keys = "y";
  EXPECT_EQ(Run("C:\\QUEUE\\JOBQ.BAT"),
            echoOff_ + shellStarts_ + waitStarts_ + "\r\nTerminate batch job (Y/N)? Y\r\n");
}

TEST_F(SessionBatchTest, TheSessionsBatchIsTheOneJspecOrEjspecNames) {
  auto& drives = machine_.machine().drives;
  std::filesystem::path batch = Host(kC, "QUEUE/JOBQ.BAT");
  EXPECT_TRUE(command::IsSessionBatch(drives, state_.environment, batch));
  state_.environment.Set("JSPEC", "C:\\");
  EXPECT_FALSE(command::IsSessionBatch(drives, state_.environment, batch));
  state_.environment.Set("EJSPEC", "c:\\queue\\");
  EXPECT_TRUE(command::IsSessionBatch(drives, state_.environment, batch));
}

}  // namespace
}  // namespace testing_machine
