// The whole loop on a real terminal: the command processor runs JOBQ.BAT, whose job 0 starts
// DARO; DARO writes the jobs into JOBQ.BAT and ends; the processor runs them, each after the
// loader's check, and starts DARO again.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "e2e/job_queueing.hpp"
#include "e2e/machine_session.hpp"
#include "e2e/pty_terminal.hpp"
#include "hardware/video_memory.hpp"
#include "home/state_file.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

class LoopTest : public ::testing::Test, protected MachineSession {
 protected:
  LoopTest() : MachineSession(100) {}
  void SetUp() override {
    ASSERT_TRUE(made());
    // A job that shows it ran and waits for Enter, so its output can be read.
    WriteProgram("UTIL/SHOW.EXE", "#!/bin/sh\necho \"job output $*\"\nread answer\n");
    std::ofstream(driveC / "UTIL/WAIT.BAS", std::ios::binary)
        << "10 PRINT \"BASIC says hello\"\r\n20 INPUT A$\r\n30 SYSTEM\r\n";
  }
  // The command processor on JOBQ.BAT, from a shell that records the terminal's settings
  // before and after.
  void StartSession() {
    StartProgram({"/bin/sh", "-c",
                  "stty -g >" + home.path() + "/before; " + Binary("daro-command") +
                      " /C 'C:\\QUEUE\\JOBQ.BAT'; echo rc=$?; stty -g >" + home.path() + "/after"});
  }
  // The command processor alone in the terminal, where Ctrl+\ reaches no shell around it.
  void StartProcessorAlone() {
    StartProgram({Binary("daro-command"), "/C", "C:\\QUEUE\\JOBQ.BAT"});
  }
  void StartProgram(const std::vector<std::string>& argv) {
    SignOnUser();
    terminal.Start(argv, {"DARO_HOME=" + home.path(), "DARO_SESSION"});
    ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  }
  // Where each text first stands on the screen, in order; -1 for a text that is missing.
  std::vector<long> Positions(const std::vector<std::string>& texts) {
    std::string screen = terminal.Screen();
    std::vector<long> at;
    for (const std::string& text : texts) {
      std::size_t found = screen.find(text);
      at.push_back(found == std::string::npos ? -1 : static_cast<long>(found));
    }
    return at;
  }
};

TEST_F(LoopTest, AProgramRunsUnderTheBannerAndTheIntactMenuComesBack) {
  StartSession();
  terminal.Send("c:\\util\\show.exe first\r");  // Caps Lock is on: capitals come
  ASSERT_TRUE(NormalScreenHas("job output FIRST")) << terminal.Screen();
  std::vector<long> at =
      Positions({"Processing 1 JOBQ Entry", "Loading C:\\UTIL\\SHOW.EXE FIRST", "job output"});
  EXPECT_TRUE(at[0] >= 0 && at[0] < at[1] && at[1] < at[2]) << terminal.Screen();
  {
    // A mark on page 1 while DARO is away: a menu drawn again would cover it.
    pc::StateFile video =
        pc::StateFile::Open(home.path() + "/video.bin", pc::VideoMemory::kFileSize);
    pc::VideoMemory memory(video.bytes());
    memory.Write(1, 21, 77, {'#', 0x4F});
  }
  terminal.Send("\r");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  EXPECT_TRUE(terminal.WaitFor([&] { return terminal.Cell(22, 78).text == "#"; }))
      << terminal.Screen();
}

TEST_F(LoopTest, BatchFileBasicProgramAndStatementDoWhatDosWould) {
  StartSession();
  terminal.Send("1\r");  // Directory of drive C:, which waits so that it can be read
  ASSERT_TRUE(NormalScreenHas("Strike a key when ready")) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("Directory of  C:\\"), std::string::npos) << terminal.Screen();
  terminal.Send("x");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();

  terminal.Send("4\r");  // C:\UTIL\HELLO.BAT: an echo and PAUSE
  ASSERT_TRUE(NormalScreenHas("Strike a key when ready")) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("Hello from a batch file on drive C:"), std::string::npos);
  terminal.Send("x");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();

  terminal.Send("basic c:\\util\\wait.bas\r");
  ASSERT_TRUE(NormalScreenHas("BASIC says hello")) << terminal.Screen();
  terminal.Send("\r");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();

  // Queued in order: CLS clears the banner, DIR A: lists the diskette, the program waits.
  ASSERT_TRUE(QueueAndRelease(terminal, {"cls", "dir a:", "c:\\util\\show.exe third"}));
  ASSERT_TRUE(NormalScreenHas("job output THIRD")) << terminal.Screen();
  std::vector<long> at = Positions(
      {"Volume in drive A is DAROA", "Loading C:\\UTIL\\SHOW.EXE THIRD", "job output THIRD"});
  EXPECT_TRUE(at[0] >= 0 && at[0] < at[1] && at[1] < at[2]) << terminal.Screen();
  EXPECT_EQ(terminal.Screen().find("Processing 3 JOBQ Entries"), std::string::npos)
      << "CLS ran first\n"
      << terminal.Screen() << testing_machine::FileContents(driveC / "QUEUE/JOBQ.BAT");
  terminal.Send("\r");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
}

TEST_F(LoopTest, CommandOpensTheDosPromptAndExitLeavesIt) {
  StartSession();
  terminal.Send("command\r");
  ASSERT_TRUE(NormalScreenHas("C>")) << terminal.Screen();
  terminal.Send("ver\r");
  ASSERT_TRUE(NormalScreenHas("DARO command processor version")) << terminal.Screen();
  terminal.Send("exit\r");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
}

TEST_F(LoopTest, ExitEndsTheSessionAndTheTerminalIsAsItWas) {
  StartSession();
  terminal.Send("exit\r");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  std::string screen = terminal.Screen();
  EXPECT_NE(screen.find("DARO Terminated"), std::string::npos) << screen;
  EXPECT_NE(screen.find("rc=0"), std::string::npos) << screen;
  EXPECT_FALSE(terminal.AltScreen());
  auto text = [&](const std::string& name) {
    return testing_machine::FileContents(home.path() + "/" + name);
  };
  EXPECT_FALSE(text("before").empty());
  EXPECT_EQ(text("before"), text("after"));
}

TEST_F(LoopTest, CtrlCAndYesInAJobDropsTheQueueAndTheMenuComesBack) {
  StartSession();
  ASSERT_TRUE(QueueAndRelease(terminal,
                              {"c:\\util\\show.exe first", "dir a:", "c:\\util\\show.exe third"}));
  ASSERT_TRUE(NormalScreenHas("job output FIRST")) << terminal.Screen();
  terminal.Send("\x03");  // Ctrl+C: the job, waiting for a line, ends
  ASSERT_TRUE(NormalScreenHas("Terminate batch job (Y/N)?")) << terminal.Screen();
  terminal.Send("y");
  ASSERT_TRUE(NormalScreenHas("Strike a key when ready")) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("Jobs dropped: DIR A:, C:\\UTIL\\SHOW.EXE THIRD"),
            std::string::npos)
      << terminal.Screen();
  terminal.Send("x");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  EXPECT_FALSE(terminal.WaitForExit(200ms)) << "the session goes on\n" << terminal.Screen();
}

// A batch file job runs in a second command processor, started by the loader: Ctrl+C is that
// processor's to answer, once; Y ends the batch file as DOS would, and the queue goes on.
TEST_F(LoopTest, CtrlCInABatchFileJobAsksOnceAndTheQueueGoesOn) {
  StartSession();
  ASSERT_TRUE(QueueAndRelease(terminal, {"c:\\util\\hello.bat", "c:\\util\\show.exe after"}));
  ASSERT_TRUE(NormalScreenHas("Strike a key when ready")) << terminal.Screen();
  terminal.Send("\x03");
  ASSERT_TRUE(NormalScreenHas("Terminate batch job (Y/N)?")) << terminal.Screen();
  terminal.Send("y");
  ASSERT_TRUE(NormalScreenHas("job output AFTER")) << terminal.Screen();
  std::string screen = terminal.Screen();
  EXPECT_EQ(screen.find("Terminate batch job"), screen.rfind("Terminate batch job")) << screen;
  terminal.Send("\r");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
}

TEST_F(LoopTest, CtrlBackslashAtTheDosPromptLeavesItWorking) {
  StartProcessorAlone();
  terminal.Send("command\r");
  ASSERT_TRUE(NormalScreenHas("C>")) << terminal.Screen();
  terminal.Send("\x1c");  // Ctrl+\ (SIGQUIT) is ignored
  terminal.Send("ver\r");
  ASSERT_TRUE(NormalScreenHas("DARO command processor version")) << terminal.Screen();
  terminal.Send("exit\r");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
}

}  // namespace
}  // namespace e2e
