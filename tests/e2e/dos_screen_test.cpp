// The DOS screen of a session is page 0 of the PC: what the jobs write reaches video memory,
// so the shell's start finds their last text and writes its console lines below it; every
// job is logged, and a failed one is seen.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "e2e/job_queueing.hpp"
#include "e2e/machine_session.hpp"
#include "e2e/pty_terminal.hpp"
#include "hardware/video_memory.hpp"
#include "home/state_file.hpp"
#include "support/file_contents.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class DosScreenTest : public ::testing::Test, protected MachineSession {
 protected:
  DosScreenTest() : MachineSession(80) {}
  void SetUp() override { ASSERT_TRUE(made()); }
  // A shell script as the program `name` in C:\UTIL.
  void WriteScript(const std::string& name, const std::string& script) {
    WriteProgram("UTIL/" + name, "#!/bin/sh\n" + script);
  }
  // Replaces the first line `from` of machine.toml by `to`.
  void ChangeMachineToml(const std::string& from, const std::string& to) {
    fs::path file = fs::path(home.path()) / "machine.toml";
    std::string text = testing_machine::FileContents(file);
    std::size_t at = text.find(from + "\n");
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary) << text;
  }
  // The command processor on JOBQ.BAT with user 1 (level 0) signed on, at the main menu.
  void StartSession() {
    SignOnUser();
    terminal.Start({Binary("daro-command"), "/C", "C:\\QUEUE\\JOBQ.BAT"},
                   {"DARO_HOME=" + home.path(), "DARO_SESSION"});
    ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  }
  // Page 0 of video memory, row by row (1-based rows, code page 437 bytes).
  std::vector<std::string> PageZero() {
    pc::StateFile video =
        pc::StateFile::Open(home.path() + "/video.bin", pc::VideoMemory::kFileSize);
    pc::VideoMemory memory(video.bytes());
    std::vector<std::string> rows(1);
    for (int row = 0; row < pc::kRows; ++row) {
      std::string text;
      for (int column = 0; column < pc::kColumns; ++column) {
        text += static_cast<char>(memory.Read(0, row, column).character);
      }
      rows.push_back(text);
    }
    return rows;
  }
  static int RowOf(const std::vector<std::string>& rows, const std::string& text) {
    for (std::size_t row = 1; row < rows.size(); ++row) {
      if (rows[row].find(text) != std::string::npos) return static_cast<int>(row);
    }
    return -1;
  }
  static std::string Joined(const std::vector<std::string>& rows) {
    std::string all;
    for (const std::string& row : rows) all += row + "\n";
    return all;
  }
  // A program of the machine (kipa) run in a terminal of its own until it ends.
  std::string Run(const std::vector<std::string>& argv, int rows = 25) {
    PtyTerminal other(rows, 80);
    other.Start(argv, {"DARO_HOME=" + home.path(), "DARO_SESSION"});
    other.WaitForExit();
    return other.Screen();
  }
};

TEST_F(DosScreenTest, ConsoleMessagesComeBelowTheJobsLastTextOnPageZero) {
  // Every start of the shell reports the command processor's bad specification on the DOS
  // screen: below the job's last text that four blank rows follow.
  ChangeMachineToml("[environment]", "[environment]\nECOMSPEC = 'C:\\PAYROLL.TXT'");
  WriteScript("GAP.EXE", "printf 'TOP\\n%45sRIGHT\\n\\n\\n\\nBOTTOM\\n' ''\n");
  StartSession();
  terminal.Send("c:\\util\\gap.exe\r");
  ASSERT_TRUE(terminal.WaitFor([&] { return RowOf(PageZero(), "BOTTOM") > 0; }))
      << Joined(PageZero());
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  std::vector<std::string> page = PageZero();
  int top = RowOf(page, "TOP");
  ASSERT_GT(top, 1) << Joined(page);
  EXPECT_EQ(page[top + 1].find("RIGHT"), 45u) << Joined(page);
  EXPECT_EQ(RowOf(page, "SYS053 - INVALID FILE SPECIFICATION"), top + 2) << Joined(page);
  EXPECT_EQ(RowOf(page, "BOTTOM"), top + 5) << Joined(page);

  // kipa show 0 shows the same DOS screen on a terminal.
  PtyTerminal shown(25, 80);
  shown.Start({Binary("kipa"), "show", "0"}, {"DARO_HOME=" + home.path(), "DARO_SESSION"});
  ASSERT_TRUE(shown.WaitForText("SYS053")) << shown.Screen();
  EXPECT_NE(shown.Row(top).find("TOP"), std::string::npos) << shown.Screen();
  EXPECT_NE(shown.Row(top + 2).find("SYS053 - INVALID FILE SPECIFICATION"), std::string::npos)
      << shown.Screen();
  EXPECT_NE(shown.Row(top + 5).find("BOTTOM"), std::string::npos) << shown.Screen();
  shown.Send("\r");
  EXPECT_TRUE(shown.WaitForExit());
}

TEST_F(DosScreenTest, AFailedJobSaysHowItEndedAndWaitsForAKey) {
  WriteScript("FAIL.EXE", "echo failing now\nexit 3\n");
  WriteScript("SEGV.EXE", "kill -SEGV $$\n");
  StartSession();
  terminal.Send("c:\\util\\fail.exe\r");
  ASSERT_TRUE(NormalScreenHas("Job ended with ERRORLEVEL 3")) << terminal.Screen();
  // The question is written after the notice, and may come a moment later.
  EXPECT_TRUE(NormalScreenHas("Strike a key when ready")) << terminal.Screen();
  terminal.Pump(300ms);
  EXPECT_FALSE(terminal.AltScreen()) << "the batch waits for a key";
  terminal.Send("x");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();

  terminal.Send("c:\\util\\segv.exe\r");
  ASSERT_TRUE(NormalScreenHas("Job ended by signal 11")) << terminal.Screen();
  terminal.Send("x");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
}

TEST_F(DosScreenTest, WithoutThePauseAFailedJobGoesOnAtOnce) {
  ChangeMachineToml("pause_after_failed_job = true", "pause_after_failed_job = false");
  WriteScript("FAIL.EXE", "echo failing now\nexit 3\n");
  StartSession();
  terminal.Send("c:\\util\\fail.exe\r");
  ASSERT_TRUE(terminal.WaitFor([&] { return RowOf(PageZero(), "failing now") > 0; }))
      << Joined(PageZero());
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  EXPECT_EQ(RowOf(PageZero(), "Job ended"), -1) << Joined(PageZero());
}

TEST_F(DosScreenTest, TheJobLogKeepsEachJobsStatusAndOutput) {
  WriteScript("OK.EXE", "echo all is well\n");
  WriteScript("FAIL.EXE", "echo failing now\nexit 3\n");
  WriteScript("SEGV.EXE", "echo about to crash\nkill -SEGV $$\n");
  StartSession();
  ASSERT_TRUE(
      QueueAndRelease(terminal, {"c:\\util\\ok.exe", "c:\\util\\fail.exe", "c:\\util\\segv.exe"}));
  ASSERT_TRUE(NormalScreenHas("Job ended with ERRORLEVEL 3")) << terminal.Screen();
  terminal.Send("x");
  ASSERT_TRUE(NormalScreenHas("Job ended by signal 11")) << terminal.Screen();
  terminal.Send("x");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();

  std::string list = Run({Binary("kipa"), "log"});
  std::size_t ok = list.find("C:\\UTIL\\OK.EXE");
  std::size_t fail = list.find("C:\\UTIL\\FAIL.EXE");
  std::size_t segv = list.find("C:\\UTIL\\SEGV.EXE");
  ASSERT_TRUE(ok != std::string::npos && ok < fail && fail < segv && segv != std::string::npos)
      << list;
  EXPECT_NE(list.find("signal 11"), std::string::npos) << list;
  std::string failed = Run({Binary("kipa"), "log", "2"});
  EXPECT_NE(failed.find("failing now"), std::string::npos) << failed;
  EXPECT_EQ(failed.find("all is well"), std::string::npos) << failed;
}

// EXIT typed on the main menu ends the session as a job of its own, logged as the operator
// typed it.
TEST_F(DosScreenTest, TheEndOfTheSessionIsLoggedAsExit) {
  StartSession();
  terminal.Send("exit\r");  // EXIT, through Caps Lock
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  std::string list = Run({Binary("kipa"), "log"});
  EXPECT_NE(list.find("s  0          EXIT"), std::string::npos) << list;
  EXPECT_EQ(list.find("GOTO"), std::string::npos) << list;
}

TEST_F(DosScreenTest, AFullScreenProgramRunsAsAJobAndLeavesPageZeroAloneAfterCls) {
  WriteScript("EDIT.EXE",
              "printf '\\033[?1049h\\033[2J\\033[HEDITOR SCREEN %s' \"$(stty size)\"\n"
              "read line\nprintf '%s' \"$line\" >" +
                  home.path() +
                  "/typed\n"
                  "printf '\\033[?1049l'\n");
  StartSession();
  ASSERT_TRUE(QueueAndRelease(terminal, {"cls", "c:\\util\\edit.exe"}));  // CLS clears page 0 too
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.AltScreen() && terminal.Row(1).find("EDITOR SCREEN 25 80") != std::string::npos;
  })) << terminal.Screen();
  terminal.Send("typed keys\r");
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  EXPECT_EQ(testing_machine::FileContents(home.path() + "/typed"), "typed keys");
  std::vector<std::string> page = PageZero();
  EXPECT_EQ(RowOf(page, "EDITOR"), -1) << Joined(page);
  EXPECT_GT(RowOf(page, "Loading C:\\UTIL\\EDIT.EXE"), 0) << Joined(page);
  EXPECT_EQ(RowOf(page, "Processing"), -1) << Joined(page);
}

// Whatever a job writes, the DOS screen takes it and the session goes on: C1 controls in UTF-8
// at the start of a line (curly quotes passed through Latin-1), a sequence of 17 parameters
// (from a queued job), a stretch of random bytes (ended by a CAN, which ends any sequence they
// leave unfinished). Each job is logged as ended well.
TEST_F(DosScreenTest, WhateverAJobWritesPageZeroTakesItAndTheSessionGoesOn) {
  WriteScript("QUOTES.EXE", "printf '\\302\\223Quoted\\302\\224 text\\n'\n");
  WriteScript("MANY.EXE",
              "printf '\\033[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17mMany\\033[m\\n'\n");
  std::mt19937 random(9);
  std::string noise(10 * 1024, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  std::ofstream(driveC / "UTIL/NOISE.BIN", std::ios::binary) << noise;
  WriteScript("NOISE.EXE", "cat '" + (driveC / "UTIL/NOISE.BIN").string() +
                               "'\nprintf '\\030\\r\\nNoise ends\\n'\n");
  StartSession();
  auto pageZeroShows = [&](const std::string& text) {
    return terminal.WaitFor([&] { return RowOf(PageZero(), text) > 0; });
  };

  terminal.Send("c:\\util\\quotes.exe\r");
  ASSERT_TRUE(pageZeroShows("Quoted text")) << Joined(PageZero());
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  std::vector<std::string> page = PageZero();
  EXPECT_EQ(page[RowOf(page, "Quoted text")].find("Quoted text"), 0u) << Joined(page);

  ASSERT_TRUE(QueueAndRelease(terminal, {"c:\\util\\many.exe"}));
  ASSERT_TRUE(pageZeroShows("Many")) << Joined(PageZero());
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();

  terminal.Send("c:\\util\\noise.exe\r");
  ASSERT_TRUE(pageZeroShows("Noise ends")) << Joined(PageZero());
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();

  // Output that stops inside a string would take the shell's screen as its text on a terminal
  // that ends a string only at its terminator (tmux): the terminator comes before the shell.
  WriteScript("UNENDED.EXE", "printf 'Unended\\033Pjunk'\n");
  int screensEntered = terminal.AltScreenEntries();
  terminal.Send("c:\\util\\unended.exe\r");
  ASSERT_TRUE(terminal.WaitFor([&] { return terminal.AltScreenEntries() > screensEntered; }))
      << terminal.Screen();
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  const std::string& received = terminal.Received();
  std::size_t unended = received.rfind("Unended\x1bPjunk");
  ASSERT_NE(unended, std::string::npos);
  std::size_t shell = received.find("\x1b[?1049h", unended);
  EXPECT_LT(received.find("\x1b\\", unended), shell);

  std::string list = Run({Binary("kipa"), "log"});
  for (const char* job : {"C:\\UTIL\\QUOTES.EXE", "C:\\UTIL\\MANY.EXE", "C:\\UTIL\\NOISE.EXE"}) {
    std::size_t at = list.find(job);
    ASSERT_NE(at, std::string::npos) << job << "\n" << list;
    std::size_t line = list.rfind('\n', at) + 1;
    EXPECT_NE(list.substr(line, at - line).find("s  0 "), std::string::npos) << list;
  }
}

// A job that writes many coloured lines at once leaves the last of them on page 0 in order, as
// the terminal shows them, though the lines before them are not interpreted.
TEST_F(DosScreenTest, ManyColouredLinesOfAJobLeaveTheLastOnesOnPageZeroInOrder) {
  auto line = [](int n) { return "line " + std::to_string(n) + (n % 3 == 0 ? " FAILED" : " ok"); };
  std::string lines;
  for (int n = 1; n <= 3000; ++n) {
    lines += "line " + std::to_string(n) +
             (n % 3 == 0 ? " \x1b[1;31mFAILED\x1b[0m\n" : " \x1b[32mok\x1b[0m\n");
  }
  std::ofstream(driveC / "UTIL/LINES.TXT", std::ios::binary) << lines;
  WriteScript("LINES.EXE", "cat '" + (driveC / "UTIL/LINES.TXT").string() + "'\n");
  StartSession();
  terminal.Send("c:\\util\\lines.exe\r");
  ASSERT_TRUE(terminal.WaitFor([&] { return RowOf(PageZero(), line(3000)) > 0; }))
      << Joined(PageZero());
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  std::vector<std::string> page = PageZero();
  int last = RowOf(page, line(3000));
  ASSERT_GT(last, 20) << Joined(page);
  for (int row = 1; row <= last; ++row) {
    EXPECT_EQ(page[row].find(line(3000 - last + row) + " "), 0u) << Joined(page);
  }
}

// SET at the DOS prompt of a session shows the DOS environment: machine.toml's variables,
// not the host's (HOME, TERM) nor the machine's (DARO_HOME).
TEST_F(DosScreenTest, SetInASessionListsTheDosEnvironmentOnly) {
  terminal.Start({Binary("daro")},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none", "HOME=/root"});
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.AltScreen() && terminal.Row(25).find("F1 \u25C4") != std::string::npos;
  })) << terminal.Screen();
  terminal.Send("abcde");  // ABCDE through Caps Lock
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  ASSERT_TRUE(QueueAndRelease(terminal, {"set"}));
  std::vector<std::string> page;
  ASSERT_TRUE(terminal.WaitFor([&] {
    page = PageZero();
    return RowOf(page, "COMSPEC=C:\\COMMAND.COM") > 0;
  })) << Joined(page);
  ASSERT_TRUE(MainMenuShown()) << terminal.Screen();
  EXPECT_GT(RowOf(page, "PATH=C:\\;C:\\UTIL"), 0) << Joined(page);
  for (const char* host : {"HOME=", "TERM=", "DARO_HOME="})
    EXPECT_EQ(RowOf(page, host), -1) << host << Joined(page);
}

}  // namespace
}  // namespace e2e
