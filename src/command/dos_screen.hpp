#pragma once
// The DOS screen of a session: the real terminal, and page 0 of the PC's video memory kept
// equal to it. Everything shown on it goes through here: the command processor's own output
// and that of the programs it runs on a pseudo-terminal. While a job is under way, what it
// shows is also handed to the job's trace.

#include <functional>
#include <string_view>

#include "hardware/video_memory.hpp"
#include "terminal/dos_screen_emulator.hpp"
#include "terminal/terminal_mode_watch.hpp"

namespace command {

// Set for the programs that run on the pseudo-terminal of a processor's DOS screen: a command
// processor among them leaves page 0 to the one that keeps it.
inline constexpr const char* kDosScreenVariable = "DARO_DOS_SCREEN";

class DosScreen {
 public:
  // The real terminal: its keyboard and screen descriptors, left open and owned by the caller.
  DosScreen(int keyboardFd, int screenFd, pc::VideoMemory& video);
  ~DosScreen();
  DosScreen(const DosScreen&) = delete;
  DosScreen& operator=(const DosScreen&) = delete;

  int keyboardFd() const { return keyboardFd_; }
  // Bytes for the terminal (UTF-8 text and control sequences).
  void Show(std::string_view bytes);
  // Bytes the terminal has shown already (its own echo of a typed line): page 0 only.
  void ShownByTerminal(std::string_view bytes);
  // Another program (the shell) wrote page 0 and the terminal itself; page 0 is taken as it
  // left it.
  void TakeUpPageZero();
  // A program has ended: the terminal modes it changed are put back (mouse reporting, the
  // cursor, the alternate screen, the title, ...), on the terminal and page 0, uncaptured.
  void RestoreModes();
  // Where a copy of what is shown goes from now on; an empty function: nowhere.
  void SetCapture(std::function<void(std::string_view)> capture);

 private:
  int keyboardFd_;
  int screenFd_;
  pc::DosScreenEmulator emulator_;
  pc::TerminalModeWatch modes_;
  std::function<void(std::string_view)> capture_;
};

// What RestoreModes would put back on the DOS screen of this process, written to its terminal,
// for a processor that ends on a signal once its program has gone. Async-signal-safe.
void RestoreModesAtEnd();

}  // namespace command
