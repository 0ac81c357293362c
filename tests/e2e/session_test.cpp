// daro started from a host shell: the session it starts, and what it refuses.

#include "home/session.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "e2e/machine_session.hpp"
#include "e2e/pty_terminal.hpp"
#include "hardware/resident_layout.hpp"
#include "hardware/video_memory.hpp"
#include "home/machine_home.hpp"
#include "home/state_file.hpp"
#include "support/file_contents.hpp"
#include "support/temporary_directory.hpp"

namespace e2e {
namespace {

namespace fs = std::filesystem;
namespace layout = pc::resident;

// The pids of the loader's resident parts running on the machine home `home`.
std::vector<int> ResidentParts(const std::string& home) {
  std::vector<int> pids;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string command = testing_machine::FileContents(entry.path() / "cmdline");
    std::string environment = testing_machine::FileContents(entry.path() / "environ");
    if (command == std::string("kipa\0resident\0", 14) &&
        environment.find(std::string("DARO_HOME=") + home + '\0') != std::string::npos) {
      pids.push_back(std::stoi(name));
    }
  }
  return pids;
}

// The executables of the processes running on the machine home `home`.
std::vector<fs::path> SessionExecutables(const std::string& home) {
  std::vector<fs::path> executables;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::string environment = testing_machine::FileContents(entry.path() / "environ");
    if (environment.find(std::string("DARO_HOME=") + home + '\0') == std::string::npos) continue;
    std::error_code error;
    fs::path executable = fs::read_symlink(entry.path() / "exe", error);
    if (!error) executables.push_back(executable);
  }
  return executables;
}

// The text of page 0 of the machine's video memory, the DOS screen, row after row.
std::string DosScreenText(const std::string& home) {
  pc::StateFile video = pc::StateFile::Open(home + "/video.bin", pc::VideoMemory::kFileSize);
  pc::VideoMemory memory(video.bytes());
  std::string text;
  for (int row = 0; row < pc::kRows; ++row) {
    for (int column = 0; column < pc::kColumns; ++column) {
      text += static_cast<char>(memory.Read(0, row, column).character);
    }
    text += '\n';
  }
  return text;
}

class SessionTest : public ::testing::Test {
 protected:
  void MakeHome() { ASSERT_TRUE(MakeDefaultHome(home)); }
  void StartDaro(PtyTerminal& terminal) {
    terminal.Start({Binary("daro")}, {"DARO_HOME=" + home.path(), "DARO_SESSION"});
  }
  // From the clock screen on: signs on with the keys `typed` and runs C:\UTIL\HELLO.BAT from
  // the main menu (an echo, then PAUSE) up to its PAUSE.
  void SignOnAndStartHello(PtyTerminal& terminal, const std::string& typed) {
    ASSERT_TRUE(terminal.WaitFor([&] {
      return terminal.AltScreen() && terminal.Row(25).find("F1 \u25C4") != std::string::npos;
    })) << terminal.Screen();
    terminal.Send(typed);
    ASSERT_TRUE(terminal.WaitForText("F10 Sign-Off")) << terminal.Screen();
    terminal.Send("4\r");
    ASSERT_TRUE(terminal.WaitFor([&] {
      return !terminal.AltScreen() &&
             terminal.Screen().find("Strike a key when ready") != std::string::npos;
    })) << terminal.Screen();
  }
  TemporaryHome home;
};

// How often the terminal was asked to take 25 rows of `columns`.
int SizeRequests(const PtyTerminal& terminal, int columns = 80) {
  const std::string request = "\x1b[8;25;" + std::to_string(columns) + "t";
  int count = 0;
  for (std::size_t at = terminal.Received().find(request); at != std::string::npos;
       at = terminal.Received().find(request, at + 1)) {
    ++count;
  }
  return count;
}

// The front door on a fresh home, on a fixed date: the code shown once, the day's messages
// brought in by the cold start, the clock and calendar, a wrong code, the right one, F10 back
// to the clock, EXIT.
TEST_F(SessionTest, AFreshHomeOpensAtTheClockAndTheCodeSignsOn) {
  PtyTerminal terminal(25, 200);
  terminal.Start({"/usr/bin/faketime", "2026-12-22 10:00:00", Binary("daro")},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none"});
  ASSERT_TRUE(terminal.WaitForText("Press Enter to start DARO.")) << terminal.Screen();
  std::string screen = terminal.Screen();
  std::smatch found;
  ASSERT_TRUE(std::regex_search(screen, found, std::regex("is: (\\S{5})\\s"))) << screen;
  const std::string code = found[1].str();
  // Broken at blanks for an 80-column screen, though this terminal is wider.
  std::string notice = screen.substr(0, screen.find("Press Enter"));
  for (int row = 1; terminal.Row(row).find("Press Enter") == std::string::npos; ++row) {
    std::size_t last = terminal.Row(row).find_last_not_of(' ');
    EXPECT_TRUE(last == std::string::npos || last < 80) << terminal.Row(row);
  }
  EXPECT_NE(std::regex_replace(notice, std::regex("\\s+"), " ")
                .find("To change it, edit [[users]] in " + home.path() + "/machine.toml"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("without Shift"), std::string::npos) << "how to type it: " << screen;
  std::string toml = testing_machine::FileContents(home.path() + "/machine.toml");
  std::string quoted;  // as a TOML basic string holds it
  for (char c : code) quoted += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  EXPECT_NE(toml.find("code = \"" + quoted + "\""), std::string::npos);
  terminal.Pump(300ms);
  EXPECT_FALSE(terminal.WaitForExit(0ms)) << "it waits for Enter";
  terminal.Send("\r");

  // The clock screen, after the message utility has brought the queue up to date today.
  auto clockShown = [&] {
    return terminal.WaitFor([&] {
      return terminal.AltScreen() &&
             terminal.Row(1).find("<<<<< DARO  Version 3.00 >>>>>") != std::string::npos &&
             terminal.Row(25).find("F1 \u25C4") != std::string::npos;
    });
  };
  ASSERT_TRUE(clockShown()) << terminal.Screen();
  EXPECT_EQ(ResidentParts(home.path()).size(), 1u) << "the loader's resident part runs";
  pc::StateFile resident = pc::StateFile::Open(home.path() + "/resident.bin", layout::kFileSize);
  EXPECT_EQ(resident.bytes()[layout::kMessageQueueDay], 22);
  // The cold start brought the messages in: no job ran before the clock.
  std::string dosScreen = DosScreenText(home.path());
  EXPECT_EQ(dosScreen.find("Processing"), std::string::npos) << dosScreen;
  EXPECT_NE(terminal.Row(9).find("DECEMBER 2026"), std::string::npos) << terminal.Row(9);
  // The hour's tens digit 1: one lit column in the middle of the first block, in bright yellow;
  // beside it the unlit light shades in blue on blue, which show the blue alone.
  for (int row = 2; row <= 8; ++row) {
    EXPECT_TRUE(ShowsFullBlock(terminal.Cell(row, 16), 11)) << row;
    EXPECT_TRUE(ShowsFullBlock(terminal.Cell(row, 15), 4)) << row;
  }
  // Today, the 22nd (a Tuesday: columns 29 and 30), stands out from the 21st beside it.
  EXPECT_EQ(terminal.Cell(19, 29).text + terminal.Cell(19, 30).text, "22");
  EXPECT_EQ(terminal.Cell(19, 18).text + terminal.Cell(19, 19).text, "21");
  EXPECT_NE(terminal.Cell(19, 29).foreground, terminal.Cell(19, 18).foreground);

  // Caps Lock is on at the clock: a plain key gives a capital, Shift a small letter.
  std::string typed;
  for (char c : code) {
    unsigned char u = static_cast<unsigned char>(c);
    typed += std::isupper(u)   ? static_cast<char>(std::tolower(u))
             : std::islower(u) ? static_cast<char>(std::toupper(u))
                               : c;
  }
  std::string wrong = typed == "zzzzz" ? "yyyyy" : "zzzzz";
  terminal.Send(wrong);
  ASSERT_TRUE(terminal.WaitForText("SYS010 - INCORRECT PASSWORD * ACCESS DENIED"))
      << terminal.Screen();
  int message = 1;  // the column of the message's first letter
  while (message < 80 && terminal.Cell(25, message).text != "S") ++message;
  EXPECT_TRUE(terminal.Cell(25, message).blink);
  terminal.Send("\r");  // the message's wait ends, and the clock goes on
  ASSERT_TRUE(clockShown()) << terminal.Screen();

  terminal.Send(typed);
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.Row(25).find("F10 Sign-Off") != std::string::npos;
  })) << terminal.Screen();
  terminal.Send("\x1b[21~");  // F10
  ASSERT_TRUE(clockShown()) << terminal.Screen();
  terminal.Send(typed);
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.Row(25).find("F10 Sign-Off") != std::string::npos;
  })) << terminal.Screen();
  terminal.Send("exit\r");  // EXIT, through Caps Lock
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("DARO Terminated"), std::string::npos) << terminal.Screen();
  EXPECT_FALSE(terminal.AltScreen());
  EXPECT_TRUE(ResidentParts(home.path()).empty());
}

// The drives' program files name DARO's programs, not where they were built: a session started
// from a copy of the programs elsewhere runs on that copy alone.
TEST_F(SessionTest, AHomeWorksWithItsProgramsMovedElsewhere) {
  MakeHome();
  testing_machine::TemporaryDirectory moved;
  for (const char* program : {"daro", "daro-command", "kipa", "telo"}) {
    fs::copy_file(Binary(program), moved.path() / program);
    fs::permissions(moved.path() / program, fs::perms::owner_all);
  }
  PtyTerminal terminal(25, 200);
  terminal.Start({(moved.path() / "daro").string()},
                 {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none"});
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.AltScreen() && terminal.Row(25).find("F1 \u25C4") != std::string::npos;
  })) << terminal.Screen();
  // The launcher, the command processor, the shell and the loader's resident part.
  std::vector<fs::path> executables = SessionExecutables(home.path());
  EXPECT_EQ(executables.size(), 4u);
  for (const fs::path& executable : executables) {
    EXPECT_EQ(executable.parent_path(), moved.path()) << executable;
  }
  terminal.Send("abcde");  // ABCDE through Caps Lock
  ASSERT_TRUE(terminal.WaitForText("F10 Sign-Off")) << terminal.Screen();
  terminal.Send("exit\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
}

// A whole session as a user has it, on a home the programs under test made: sign on, a job
// from the menu, EXIT. Run on the installed programs (DARO_TEST_BIN_DIR) by the package test.
TEST_F(SessionTest, SignOnRunAJobFromTheMenuAndExit) {
  MakeHome();
  PtyTerminal terminal(25, 100);
  terminal.Start({Binary("daro")}, {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none"});
  ASSERT_NO_FATAL_FAILURE(SignOnAndStartHello(terminal, "abcde"));  // ABCDE through Caps Lock
  EXPECT_NE(terminal.Screen().find("Hello from a batch file on drive C:"), std::string::npos)
      << terminal.Screen();
  terminal.Send("x");
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.AltScreen() && terminal.Row(25).find("F10 Sign-Off") != std::string::npos;
  })) << terminal.Screen();
  // The launcher, the command processor, the shell started again and the loader's resident
  // part: all of them the programs under test.
  std::vector<fs::path> executables = SessionExecutables(home.path());
  EXPECT_EQ(executables.size(), 4u);
  for (const fs::path& executable : executables) {
    EXPECT_EQ(executable.parent_path(), fs::path(Binary("daro")).parent_path()) << executable;
  }

  // The terminal was asked how wide it shows ▒ once, by the launcher, for both starts of DARO.
  EXPECT_EQ(terminal.CursorReports(), 1);

  terminal.Send("exit\r");
  EXPECT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  EXPECT_NE(terminal.Screen().find("DARO Terminated"), std::string::npos) << terminal.Screen();
  EXPECT_FALSE(terminal.AltScreen());
}

// The DOS screen is the PC's own: what the host shell showed is cleared when the session
// starts, the first-use notice with it once read, and page 0 and the terminal agree. After EXIT
// the host's prompt comes on a clean line below the DOS screen's last text.
TEST_F(SessionTest, TheDosScreenStartsCleanAndTheShellGoesOnBelowIt) {
  PtyTerminal terminal;
  terminal.Display("host$ ls\r\nHOST FILE LIST\r\nhost$ daro\r\n");
  terminal.Start({Binary("daro")}, {"DARO_HOME=" + home.path(), "DARO_SESSION", "DARO_SOUND=none"});
  ASSERT_TRUE(terminal.WaitForText("Press Enter to start DARO.")) << terminal.Screen();
  std::smatch found;
  std::string screen = terminal.Screen();
  ASSERT_TRUE(std::regex_search(screen, found, std::regex("is: (\\S{5})\\s"))) << screen;
  const std::string code = found[1].str();
  std::string typed;  // the code through Caps Lock
  for (char c : code) {
    unsigned char u = static_cast<unsigned char>(c);
    typed += std::isupper(u) ? static_cast<char>(std::tolower(u)) : c;
  }
  terminal.Send("\r");
  ASSERT_NO_FATAL_FAILURE(SignOnAndStartHello(terminal, typed));
  screen = terminal.Screen();
  EXPECT_EQ(screen.find("HOST FILE LIST"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("A new machine home"), std::string::npos) << screen;
  EXPECT_EQ(screen.find(code), std::string::npos) << "the code: " << screen;
  std::istringstream dosRows(DosScreenText(home.path()));
  std::string dosRow;
  for (int row = 1; std::getline(dosRows, dosRow); ++row) {
    std::string shown;
    for (int column = 1; column <= pc::kColumns; ++column) {
      unsigned char byte = static_cast<unsigned char>(dosRow[column - 1]);
      if (byte == 0) dosRow[column - 1] = ' ';
      // A glyph beyond ASCII has other bytes on the terminal.
      if (byte >= 0x80) dosRow[column - 1] = '?';
      shown += byte >= 0x80 ? std::string("?") : terminal.Cell(row, column).text;
    }
    EXPECT_EQ(shown, dosRow) << "row " << row;
  }
  terminal.Send("x");
  ASSERT_TRUE(terminal.WaitFor([&] {
    return terminal.AltScreen() && terminal.Row(25).find("F10 Sign-Off") != std::string::npos;
  })) << terminal.Screen();
  terminal.Send("exit\r");
  ASSERT_EQ(terminal.WaitForExit(), 0) << terminal.Screen();
  int terminated = 1;
  while (terminated <= 25 &&
         terminal.Row(terminated).find("DARO Terminated") == std::string::npos) {
    ++terminated;
  }
  ASSERT_LE(terminated, 25) << terminal.Screen();
  EXPECT_EQ(terminal.CursorColumn(), 1);
  EXPECT_GT(terminal.CursorRow(), terminated) << terminal.Screen();
  for (int row = terminal.CursorRow(); row <= 25; ++row) {
    EXPECT_EQ(terminal.Row(row).find_first_not_of(' '), std::string::npos) << row;
  }
}

// The usual window of 80 x 24 is asked once to take the PC's 25 rows, and the clock comes; a
// wider one keeps its width.
TEST_F(SessionTest, ATerminalTooSmallIsAskedOnceForThePcScreensSize) {
  MakeHome();
  for (int columns : {80, 120}) {
    SCOPED_TRACE(columns);
    PtyTerminal terminal(24, columns);
    terminal.HonourSizeRequests();
    StartDaro(terminal);
    ClockSignOnAndExit(terminal);
    EXPECT_EQ(SizeRequests(terminal, columns), 1);
  }
}

// A terminal that does not take the request keeps the notice, broken at words, until it is
// made larger; it is asked once for the whole session. (At 35 columns a cut at the edge would
// split "is"; at 40 it would fall on a blank.)
TEST_F(SessionTest, ATerminalThatStaysSmallShowsTheNoticeBrokenAtWords) {
  MakeHome();
  PtyTerminal terminal(24, 35);
  StartDaro(terminal);
  ASSERT_TRUE(terminal.WaitForText("enlarge it.")) << terminal.Screen();
  EXPECT_EQ(terminal.Row(1), "DARO needs 80 x 25; this terminal  ") << terminal.Screen();
  EXPECT_EQ(terminal.Row(2), "is 35 x 24. Please enlarge it.     ") << terminal.Screen();
  terminal.Resize(25, 80);
  ClockSignOnAndExit(terminal);
  EXPECT_EQ(SizeRequests(terminal), 1);
}

TEST_F(SessionTest, ASecondSessionOnTheSameHomeIsRefused) {
  MakeHome();
  std::optional<pc::SessionLock> held = pc::SessionLock::TryAcquire(pc::MachineHome(home.path()));
  ASSERT_TRUE(held);
  PtyTerminal terminal(25, 200);
  StartDaro(terminal);
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(terminal.Screen().find("daro: a session is already running on the machine home " +
                                   home.path()),
            std::string::npos)
      << terminal.Screen();
}

TEST_F(SessionTest, AColdStartIsRefusedWhileASessionRuns) {
  MakeHome();
  std::optional<pc::SessionLock> held = pc::SessionLock::TryAcquire(pc::MachineHome(home.path()));
  ASSERT_TRUE(held);
  PtyTerminal terminal(25, 200);
  terminal.Start({Binary("kipa"), "init"}, {"DARO_HOME=" + home.path(), "DARO_SESSION"});
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(terminal.Screen().find("a session is running on the machine home"), std::string::npos)
      << terminal.Screen();
  held.reset();
  PtyTerminal again;
  again.Start({Binary("kipa"), "init"}, {"DARO_HOME=" + home.path(), "DARO_SESSION"});
  EXPECT_EQ(again.WaitForExit(), 0) << again.Screen();
}

TEST_F(SessionTest, AMachineWithoutAVariableDaroNeedsIsRefusedByName) {
  MakeHome();
  fs::path file = home.path() + "/machine.toml";
  std::string toml =
      std::regex_replace(testing_machine::FileContents(file), std::regex("\nDSPEC = [^\n]*"), "");
  std::ofstream(file) << toml;
  PtyTerminal terminal(25, 200);
  StartDaro(terminal);
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(terminal.Screen().find("lacks DSPEC (or EDSPEC) in [environment]"), std::string::npos)
      << terminal.Screen();
}

// A letter that only looks like ASCII, typed where TOML allows only ASCII.
TEST_F(SessionTest, AMachineWithALetterBeyondAsciiOutsideQuotesIsRefusedAtIt) {
  MakeHome();
  fs::path file = home.path() + "/machine.toml";
  std::string toml = testing_machine::FileContents(file);
  std::ofstream(file) << "# machine\n\u0422Z = 1\n" << toml;
  PtyTerminal terminal(25, 200);
  StartDaro(terminal);
  EXPECT_EQ(terminal.WaitForExit(), 1);
  EXPECT_NE(terminal.Screen().find(
                "machine.toml:2:1: the character U+0422 may stand only in a quoted string or a "
                "comment"),
            std::string::npos)
      << terminal.Screen();
}

}  // namespace
}  // namespace e2e
