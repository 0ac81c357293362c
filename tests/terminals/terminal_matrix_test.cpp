// DARO's main screens drawn by the real programs in real terminals, read back from each
// terminal cell by cell and compared with the page of video memory on view. One test per
// terminal walks one session through the screens; each screen is a case of its own, and a
// terminal's line of the table says which of them passed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hardware/video_memory.hpp"
#include "support/file_contents.hpp"
#include "support/temporary_directory.hpp"
#include "terminals/page_comparison.hpp"
#include "terminals/real_terminal.hpp"

namespace terminals {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// These are the byte sequences an xterm-style terminal sends for the function keys. In the
// modified ones the number after the semicolon is one plus the modifier bits (Shift 1, Alt 2, Ctrl
// 4), so 2 means Shift, 3 means Alt and 5 means Ctrl.
const char kF7[] = "\x1b[18~";
const char kF8[] = "\x1b[19~";
const char kF10[] = "\x1b[21~";
const char kShiftF8[] = "\x1b[19;2~";
const char kAltF8[] = "\x1b[19;3~";
const char kCtrlF9[] = "\x1b[20;5~";

// Which program shows the session and by which way it is read back. SetUp turns each value into a
// terminal object; the two screen values share one class and differ only in their Reading.
enum class Program { kTmux, kScreenHardcopy, kScreenInTmux, kXterm };

struct TerminalCase {
  const char* name;  // as the table shows it
  Program program;
  const char* term;  // TERM inside the terminal
  pc::TerminalPalette palette;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TerminalCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const TerminalCase& terminal, std::ostream* out) {
  *out << terminal.name;
}

// Each name also becomes the suffix of the googletest case, so it must be unique and hold only
// letters, digits and underscores.
const TerminalCase kTerminals[] = {
    {"tmux_xterm_256color", Program::kTmux, "xterm-256color", pc::TerminalPalette::kSixteen},
    {"tmux_tmux_256color", Program::kTmux, "tmux-256color", pc::TerminalPalette::kSixteen},
    {"tmux_screen_256color", Program::kTmux, "screen-256color", pc::TerminalPalette::kSixteen},
    {"tmux_linux", Program::kTmux, "linux", pc::TerminalPalette::kEight},
    {"tmux_vt100", Program::kTmux, "vt100", pc::TerminalPalette::kMonochrome},
    {"screen_hardcopy", Program::kScreenHardcopy, "screen", pc::TerminalPalette::kEight},
    {"screen_in_tmux", Program::kScreenInTmux, "screen", pc::TerminalPalette::kEight},
    {"xterm", Program::kXterm, "xterm-256color", pc::TerminalPalette::kSixteen},
};

// A variable that is set but empty counts as unset, so the directory compiled in is used then too.
std::string Binary(const std::string& name) {
  const char* installed = std::getenv("DARO_TEST_BIN_DIR");
  return std::string(installed != nullptr && *installed != '\0' ? installed : DARO_BIN_DIR) + "/" +
         name;
}

// Gives a title of exactly 30 characters: entry 7 is "Menu entry 07 ", 14 characters, followed by
// 16 dots. The menu source and the waits in the test both build their text here, so the two cannot
// drift apart.
std::string EntryTitle(int number) {
  std::string title =
      "Menu entry " + std::string(number < 10 ? "0" : "") + std::to_string(number) + " ";
  title.resize(30, '.');
  return title;
}

class TerminalMatrix : public ::testing::TestWithParam<TerminalCase> {
 protected:
  // The steps depend on their order: the home has to exist before the menu, the messages and the
  // job are put into it, and the terminal starts last because the session reads them all.
  void SetUp() override {
    // The code given here is the one the test later types, in lower case, to sign on.
    RunProgram({Binary("kipa"), "init", "--default", home.string(), "--code", "ABCDE"});
    fs::path text = directory.path() / "main.txt";
    std::ofstream menu(text);
    for (int number = 1; number <= 40; ++number) {
      menu << number << " 9 \"\" \"" << EntryTitle(number) << "\" \"C:\\UTIL\\FAIL.EXE\"\n";
    }
    // The stream is still in scope when the build runs, so without this close the last lines could
    // still be in its buffer.
    menu.close();
    RunProgram({Binary("daro"), "menu", "build", text.string(),
                (home / "drives/C/MENUS/MAIN.MNU").string()});
    // All four times lie within two minutes of midnight, so a session at other hours does not run
    // into them. The test waits for 23:59 to see that the queue is listed.
    for (const char* time : {"00:01", "00:02", "23:58", "23:59"}) {
      RunProgram({"env", "DARO_HOME=" + home.string(), Binary("telo"), "add", time, "ALL",
                  "a message due at", time});
    }
    fs::path job = home / "drives/C/UTIL/FAIL.EXE";
    // The temporary stream closes at the end of the statement, so the script is complete before it
    // is made executable. It is a shell script under a DOS name, and its exit status of 3 makes it
    // a failing job.
    std::ofstream(job) << "#!/bin/sh\necho 'a job that fails'\nexit 3\n";
    fs::permissions(job, fs::perms::owner_all);

    switch (GetParam().program) {
      case Program::kTmux:
        terminal = std::make_unique<TmuxTerminal>();
        break;
      case Program::kScreenHardcopy:
        terminal = std::make_unique<ScreenTerminal>(ScreenTerminal::Reading::kHardcopy);
        break;
      case Program::kScreenInTmux:
        terminal = std::make_unique<ScreenTerminal>(ScreenTerminal::Reading::kDisplay);
        break;
      case Program::kXterm:
        terminal = std::make_unique<XtermTerminal>();
        break;
    }
    // The palette comes from the table, but the next two settings are asked of the terminal
    // object, so they can only be set once the switch has created it.
    check.palette = GetParam().palette;
    check.colours = terminal->CapturesColours();
    check.lowByteGlyphs = terminal->CutsGlyphsToLowByte();
    // The host's text before the session: the DOS screen after a job shows none of it.
    terminal->Start({"/bin/sh", "-c", "echo host text before the session; seq 1 30; exec \"$0\"",
                     Binary("daro")},
                    {"TERM=" + std::string(GetParam().term), "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                     "DARO_HOME=" + home.string(), "DARO_SOUND=none", "DARO_SESSION"});
  }
  void TearDown() override {
    // The terminal goes before the row is printed. TearDown also runs after a failed ASSERT, so a
    // session cut short still prints the screens it reached, as in "| xterm | clock pass | message
    // FAIL (3 cells) |".
    terminal.reset();
    std::string line = std::string("| ") + GetParam().name + " |";
    for (const std::string& result : results) line += " " + result + " |";
    std::printf("%s\n", line.c_str());
  }

  // The session may be rewriting the file at this moment, so the result can be short or empty.
  // Both callers compare its size with kFileSize before building a VideoMemory from it.
  std::vector<std::uint8_t> VideoBytes() const {
    std::string bytes = testing_machine::FileContents(home / "video.bin");
    return {bytes.begin(), bytes.end()};
  }
  // Waits until the page on view holds `text`.
  ::testing::AssertionResult PageShows(const std::string& text, bool shows = true) {
    Clock::time_point end = Clock::now() + 10s;
    std::string page;
    while (Clock::now() < end) {
      std::vector<std::uint8_t> bytes = VideoBytes();
      if (bytes.size() == pc::VideoMemory::kFileSize) {
        page = PageText(pc::VideoMemory(bytes));
        // With `shows` false the same comparison succeeds once the text is gone, which is how the
        // test waits for a message to be taken down.
        if ((page.find(text) != std::string::npos) == shows) return ::testing::AssertionSuccess();
      }
      std::this_thread::sleep_for(50ms);
    }
    return ::testing::AssertionFailure()
           << "the page on view " << (shows ? "never showed" : "still shows") << " \"" << text
           << "\":\n"
           << page << "the terminal shows:\n"
           << GlyphText(terminal->Capture());
  }
  // The terminal against the page on view, read while video memory stands still; the terminal
  // may be a moment behind, so a few tries are made before the cells that differ are named.
  void CheckScreen(const std::string& screen) {
    std::vector<CellMismatch> mismatches;
    std::string page;
    ShownScreen shown;
    Clock::time_point end = Clock::now() + 1500ms;
    // The body runs at least once, even when a single capture takes longer than the time allowed.
    do {
      std::vector<std::uint8_t> before = VideoBytes();
      shown = terminal->Capture();
      // The capture is compared only if the bytes were the same before and after it. Otherwise the
      // page could have changed in between, and the cells would differ for no fault of the
      // terminal.
      if (before.size() == pc::VideoMemory::kFileSize && VideoBytes() == before) {
        pc::VideoMemory memory(before);
        // The DOS screen's jobs write in the terminal's own colours.
        check.defaultIsGreyOnBlack = memory.VisiblePage() == 0;
        mismatches = ComparePage(shown, memory, check);
        page = PageText(memory);
        if (mismatches.empty()) break;
      }
      std::this_thread::sleep_for(100ms);
    } while (Clock::now() < end);
    // The result is noted before the expectation, and that is an EXPECT, so a screen that differs
    // still gets its entry and the walk goes on to the next one.
    results.push_back(screen + (mismatches.empty()
                                    ? " pass"
                                    : " FAIL (" + std::to_string(mismatches.size()) + " cells)"));
    EXPECT_TRUE(mismatches.empty()) << GetParam().name << ", " << screen << ": "
                                    << mismatches.size() << " cells differ from video memory\n"
                                    << Describe(mismatches) << "video memory shows:\n"
                                    << page << "the terminal shows:\n"
                                    << GlyphText(shown);
  }

  testing_machine::TemporaryDirectory directory;
  // Built from `directory`, so it must be declared after it. `terminal` comes later still and is
  // therefore destroyed before the directory.
  fs::path home = directory.path() / "home";
  std::unique_ptr<RealTerminal> terminal;
  PageCheck check;
  std::vector<std::string> results;
};

// One session walks through all the screens, and each step starts from where the one before left
// it. PageShows is therefore asserted: once an expected page fails to come, later keys would go to
// the wrong screen.
TEST_P(TerminalMatrix, MainScreensMatchVideoMemory) {
  ASSERT_TRUE(PageShows("F7 MSGQ"));
  CheckScreen("clock");

  terminal->Send("XXXXX");  // no user's code
  ASSERT_TRUE(PageShows("SYS010"));
  CheckScreen("message");
  // The code is typed only after the message has gone, since keys sent earlier could be taken by
  // the message's own wait.
  ASSERT_TRUE(PageShows("SYS010", false));

  terminal->Send("abcde");  // Caps Lock is on
  // Entry 40 is the last line of the menu source, and its title serves as the sign that the menu
  // is drawn.
  ASSERT_TRUE(PageShows(EntryTitle(40)));
  CheckScreen("menu");

  terminal->Send(kCtrlF9);
  ASSERT_TRUE(PageShows("Enter Selection"));
  CheckScreen("editor");
  terminal->Send(kF10);
  ASSERT_TRUE(PageShows(EntryTitle(40)));

  terminal->Send(kF7);
  ASSERT_TRUE(PageShows("23:59"));
  CheckScreen("msgq");
  terminal->Send(kF10);
  ASSERT_TRUE(PageShows(EntryTitle(40)));

  terminal->Send(kShiftF8);
  ASSERT_TRUE(PageShows("F18 Queue"));
  // Two jobs go into the queue, so its screen has more than one row to compare. Return after each
  // one takes the notice down, and the next command is typed only when the menu's key line is
  // back.
  for (int job = 0; job < 2; ++job) {
    terminal->Send("c:\\util\\fail.exe\r");
    ASSERT_TRUE(PageShows("Placed in JOBQ"));
    terminal->Send("\r");
    ASSERT_TRUE(PageShows("F18 Queue"));
  }
  terminal->Send(kF8);
  ASSERT_TRUE(PageShows("FAIL.EXE"));
  CheckScreen("jobq");
  terminal->Send(kF10);
  ASSERT_TRUE(PageShows("F18 Queue"));

  // This step comes last because nothing leads back from it: no key is sent after the pause
  // appears, so it stays on view for the comparison until TearDown ends the terminal.
  terminal->Send(kAltF8);
  ASSERT_TRUE(PageShows("Strike a key when ready"));
  CheckScreen("dos");
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalMatrix, ::testing::ValuesIn(kTerminals),
                         [](const ::testing::TestParamInfo<TerminalCase>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace terminals
