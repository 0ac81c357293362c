#pragma once
// The terminal that DARO runs in, for the life of a program: opened once, put into raw mode,
// and always given back as it was found, however the program ends (return, exit, a signal
// that ends it, a crash) and while a child program borrows it. SIGWINCH and SIGCONT are
// turned into bytes on a pipe, so that the keyboard's wait can wake up for them.
//
// One session per process: signal handlers are process-wide.

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/unique_fd.hpp"
namespace pc {

// There is no terminal to run in (no controlling terminal, or /dev/tty is not one).
class NoTerminal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The answer of the terminal to the question of AmbiguousWidthIsNarrow, "1" (one cell) or "2",
// as the session's launcher found it: every start of DARO in the session takes it from here
// instead of asking again.
inline constexpr const char* kAmbiguousWidthVariable = "DARO_AMBIGUOUS_WIDTH";

// Set once the terminal has been asked for the PC's screen size, for the programs started
// after: the question is asked once, whether the terminal took it or not.
inline constexpr const char* kSizeAskedVariable = "DARO_SIZE_ASKED";

struct TerminalEvents {
  bool resized = false;    // SIGWINCH: the window changed size
  bool continued = false;  // SIGCONT: back from a stop; the screen must be drawn again
};

struct TerminalSize {
  int rows = 25;
  int columns = 80;
};

class TerminalSession {
 public:
  // Opens /dev/tty and sets raw mode. Throws NoTerminal "DARO needs a terminal".
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int fd() const { return fd_.get(); }
  // Readable when TakeEvents has something to report.
  int WakeFd() const { return wakeRead_.get(); }
  // Empties the wake pipe and says what happened since the last call.
  TerminalEvents TakeEvents();
  TerminalSize Size() const;

  // Hands the terminal to a child program: the screen's owner leaves its screen, then the
  // terminal is put back as it was found (cooked mode, normal screen). Resume takes it back.
  void Suspend();
  void Resume();
  bool Suspended() const { return suspended_; }

  // The bytes that bring the screen back to normal (leave the alternate screen, show the
  // cursor, reset colours). They are written before the saved mode is restored on every way
  // out, also from signal handlers, so they are kept ready-made here.
  void SetRestoreSequence(std::string_view bytes);
  // `leave` runs at Suspend before the terminal is restored, `resumed` at Resume after raw
  // mode is back. Empty functions remove them.
  void SetScreenOwner(std::function<void()> leave, std::function<void()> resumed);

  // Whether a character of East-Asian ambiguous width (▒) takes one cell. Found out once by
  // printing one at the start of the current line and asking for the cursor position; the line
  // is cleared again, and the answer is kept. Without an answer one cell is assumed. Where
  // kAmbiguousWidthVariable holds the answer, the terminal is not asked.
  bool AmbiguousWidthIsNarrow();
  // Whether the terminal has answered that question (or the variable had the answer).
  bool AmbiguousWidthAnswered() const { return ambiguousNarrow_ && !lateReplyDue_; }

  // A terminal smaller than `wanted` is asked once to take at least that size (XTWINOPS 8; no
  // side shrinks), and given a moment to say that it did (SIGWINCH); one that ignores the
  // request stays as it is. Where kSizeAskedVariable is set, nothing is asked; once asked, it is
  // set. The resize, if any, is reported by TakeEvents as well.
  void AskForSize(TerminalSize wanted);

  // Writes all of `bytes` to the terminal.
  void Write(std::string_view bytes);

 private:
  std::optional<int> ReadCursorColumn(std::chrono::milliseconds timeout);
  void DrainLateReply(std::chrono::milliseconds timeout);
  void Restore();

  UniqueFd fd_;
  UniqueFd wakeRead_;
  UniqueFd wakeWrite_;
  bool suspended_ = false;
  std::optional<bool> ambiguousNarrow_;
  bool lateReplyDue_ = false;  // a cursor position report was asked for and not yet read
  std::function<void()> leave_;
  std::function<void()> resumed_;
};

}  // namespace pc
