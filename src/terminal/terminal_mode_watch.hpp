#pragma once
// Watches what a program sends the terminal for the modes that would outlast it: mouse and
// focus reporting, bracketed paste, application cursor keys and keypad, the hidden cursor, the
// alternate screen and the window title; and for a sequence or string left open. When the program
// has ended, RestoreSequence puts back what it changed, so that the next program (the shell) finds
// the terminal as it runs with and its keys are not mouse reports. A sequence may be split over
// calls anywhere.

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace pc {

// The title as it was before the session is saved on the terminal's title stack (XTWINOPS);
// a terminal without one ignores both.
inline constexpr std::string_view kSaveTitle = "\x1b[22;0t";
inline constexpr std::string_view kRestoreTitle = "\x1b[23;0t";

// What the end of a session sends whatever its programs did, for a program whose output nobody
// watched to the end: every kind of mouse and focus reporting off, bracketed paste off, normal
// cursor keys and keypad, the cursor shown. Each is harmless where it is off already.
inline constexpr std::string_view kProgramModesOff =
    "\x1b[?9l\x1b[?1000l\x1b[?1001l\x1b[?1002l\x1b[?1003l\x1b[?1004l\x1b[?1005l\x1b[?1006l"
    "\x1b[?1015l\x1b[?1016l\x1b[?2004l\x1b[?1l\x1b>\x1b[?25h";

class TerminalModeWatch {
 public:
  void See(std::string_view bytes);

  // What makes the terminal as it was before the bytes seen since the last call. It starts with
  // the end of any sequence or string the output may have stopped inside (a DCS left open would
  // take everything after it as its text), which does nothing where none is open; then what
  // puts back each mode the program changed. The cursor is shown again when it was hidden; a
  // title set is replaced by the saved one, which is saved again for the next program.
  std::string RestoreSequence();
  // The same written to `fd`, for a program that is about to end; async-signal-safe.
  void WriteRestoreSequence(int fd) const;

 private:
  // The modes that programs set and the shell never does; each has one bit.
  enum class Mode {
    kCursorKeys,
    kCursorHidden,
    kAltScreen47,
    kAltScreen1047,
    kAltScreen1049,
    kMouseX10,
    kMouseNormal,
    kMouseHighlight,
    kMouseButton,
    kMouseAny,
    kFocus,
    kMouseUtf8,
    kMouseSgr,
    kMouseUrxvt,
    kMousePixels,
    kBracketedPaste,
    kKeypad,
    kTitle,
    kCount,
  };
  enum class Where {
    kText,
    kEscape,              // after ESC
    kEscapeIntermediate,  // ESC and an intermediate byte, until the final one: ESC ( 0
    kCsi,                 // ESC [ until the final byte
    kOscNumber,           // ESC ] and the number before the ';'
    kString,              // the text of an OSC, DCS, SOS, PM or APC, until ST (or BEL)
    kStringEscape,        // an Escape inside the string: ST when a backslash follows
  };

  // What puts each mode back, in the order they are put back.
  static const std::array<std::pair<Mode, std::string_view>, static_cast<std::size_t>(Mode::kCount)>
      kResets;

  static constexpr unsigned Bit(Mode mode) { return 1U << static_cast<unsigned>(mode); }
  // The parameters of one private mode sequence kept; a longer list names no mode of these.
  static constexpr std::size_t kMostParameters = 16;

  void SeeEscapeByte(char byte);
  void SeeCsiByte(char byte);
  void SeeOscNumberByte(char byte);
  // Where a sequence goes on after a byte that is none of its own: a new one after ESC, none
  // after CAN or SUB or any text.
  Where AfterSequenceByte(char byte);
  void EndParameter();
  void SetPrivateModes(bool on);
  void Set(Mode mode, bool on);

  Where where_ = Where::kText;
  int parameter_ = 0;
  int parameters_[kMostParameters] = {};
  std::size_t parameterCount_ = 0;
  std::size_t csiBytes_ = 0;       // of the control sequence so far
  bool privateModes_ = false;      // the sequence so far may set private modes: ESC [ ? digits
  bool stringEndsAtBell_ = false;  // an OSC; the other strings end only at ST
  // The modes that differ from how the program found them; read by a signal handler too.
  std::atomic<unsigned> changed_ = 0;
};

}  // namespace pc
