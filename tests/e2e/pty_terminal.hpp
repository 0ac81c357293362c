#pragma once
// A real program in a pseudo-terminal, its screen read through a terminal emulator (libvterm),
// as a person at the terminal would see it. What the program writes is filtered as for the DOS
// screen's emulator (pc/vterm_input_filter), so that any output leaves the terminal working.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/temporary_directory.hpp"
#include "terminal/vterm_input_filter.hpp"

struct VTerm;
struct VTermScreen;

namespace e2e {

using namespace std::chrono_literals;

struct ScreenCell {
  std::string text;     // UTF-8, a blank for an empty cell
  int foreground = -1;  // palette index, -1 = the terminal's default
  int background = -1;
  bool bold = false, blink = false, reverse = false;
};

// Whether `cell` looks as a full block in `colour`: the block, a blank whose background is
// that colour, or any glyph in that colour on it, as a terminal program may write it; they all
// look the same.
bool ShowsFullBlock(const ScreenCell& cell, int colour);

// Whether the terminal shows its alternate screen, and how often a program has entered it.
struct AltScreenState {
  bool on = false;
  int entries = 0;
};

// What else the terminal shows or does that a program may set and should put back.
struct TerminalProperties {
  AltScreenState altScreen;
  bool cursorVisible = true;
  int mouse = 0;  // libvterm's VTERM_PROP_MOUSE: 0 when nothing reports the mouse
  std::string title;
  // The titles saved by CSI 22 ; 0 t, put back by CSI 23 ; 0 t (XTWINOPS), which libvterm does
  // not know: the terminal keeps them itself.
  std::vector<std::string> savedTitles;
};

class PtyTerminal {
 public:
  PtyTerminal(int rows = 25, int columns = 80);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Starts a program with this process's environment, where each entry NAME=value of
  // `environment` is set and each bare NAME removed.
  void Start(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
  void Send(const std::string& bytes);
  // Takes `bytes` as if a program had written them: what the terminal showed before the test.
  void Display(const std::string& bytes);
  // Reads what the program wrote for about `duration`.
  void Pump(std::chrono::milliseconds duration);
  // Reads until the screen holds `text` (true) or the time runs out (false).
  bool WaitForText(const std::string& text, std::chrono::milliseconds timeout = 10s);
  bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);
  // Waits for the program to end and returns its exit status (128 + n for signal n), or
  // nothing when it is still running after `timeout`.
  std::optional<int> WaitForExit(std::chrono::milliseconds timeout = 10s);
  void Resize(int rows, int columns);
  // From now on the terminal takes the size a program asks for (ESC [ 8 ; rows ; columns t),
  // as a window that may be resized by its programs; by default it ignores the request.
  void HonourSizeRequests() { honoursSizeRequests_ = true; }
  // Closes the terminal, as a window closed or a line dropped: the program gets its hang-up.
  void Hangup();

  std::string Row(int row) const;              // 1-based, UTF-8, trailing blanks kept
  std::string Screen() const;                  // all rows, joined by '\n'
  ScreenCell Cell(int row, int column) const;  // 1-based
  int CursorRow() const;
  int CursorColumn() const;
  // Every byte the program has written to the terminal so far, as it came.
  const std::string& Received() const { return received_; }
  bool AltScreen() const { return properties_.altScreen.on; }
  bool CursorVisible() const { return properties_.cursorVisible; }
  bool ReportsMouse() const { return properties_.mouse != 0; }
  const std::string& Title() const { return properties_.title; }
  // How often a program has entered the alternate screen: a program that starts again there
  // while the last one's screen still stands shows itself so.
  int AltScreenEntries() const { return properties_.altScreen.entries; }
  pid_t pid() const { return pid_; }
  // How often the terminal has reported its cursor position, as asked by ESC [ 6 n.
  int CursorReports() const { return cursorReports_; }

 private:
  void Feed(const char* bytes, std::size_t length);
  static void Reply(const char* bytes, std::size_t length, void* self);

  int rows_, columns_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  pc::VtermInputFilter filter_;  // what a program writes may be more than libvterm takes
  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  void FeedEmulator(const char* bytes, std::size_t length);
  TerminalProperties properties_;
  std::string received_;
  std::string heldBack_;  // the start of what may be a title sequence, split over reads
  int cursorReports_ = 0;
  void TakeSizeRequests();
  bool honoursSizeRequests_ = false;
  std::size_t sizeRequestsRead_ = 0;  // how much of received_ has been looked through
};

// The path of a program under test: in DARO_TEST_BIN_DIR when that is set (the installed
// programs), else in the build tree.
std::string Binary(const std::string& name);
// A machine home that does not exist yet, in a fresh temporary directory.
class TemporaryHome {
 public:
  const std::string& path() const { return path_; }

 private:
  testing_machine::TemporaryDirectory directory_;
  std::string path_ = (directory_.path() / "home").string();
};

// Makes `home` a default machine home (`kipa init --default`) whose one user, of level 0,
// signs on with ABCDE.
::testing::AssertionResult MakeDefaultHome(const TemporaryHome& home);

}  // namespace e2e
