#pragma once
// Video memory shown on the terminal. Page 0 is the terminal's normal screen, the DOS screen:
// console output is streamed onto it, and it is repainted from video memory only when
// something else changed its cells. Pages 1..3 are shown through curses on the alternate
// screen, which is entered the first time one of them is shown, so a program that never leaves
// page 0 never starts curses.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "pc/display.hpp"
#include "pc/terminal_colours.hpp"
#include "pc/terminal_session.hpp"
#include "pc/video_memory.hpp"

// From curses.h, which would bring its macros into every file that includes this one.
struct screen;

namespace pc {

class TerminalDisplay final : public Display {
 public:
  // `video` is the memory that Show is given; ConsoleWrite reads its page versions. The
  // normal screen is taken to show page 0 as it stands now: only later changes repaint it.
  TerminalDisplay(TerminalSession& session, const VideoMemory& video);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Show(const VideoMemory& video) override;
  void ConsoleWrite(std::string_view text) override;

  // The next Show draws pages 1..3 in full, as after a child program used the terminal.
  // Page 0 is not repainted for it: it is the normal screen, and keeps what the child wrote.
  void Redraw();
  // For the keyboard's wake-up on the session's WakeFd: takes the session's events and, after
  // a resize or a stop, draws the screen again at once.
  void HandleTerminalEvents();

 private:
  // What the last Show put on the alternate screen; an equal state needs no update.
  struct ShownState {
    int page = -1;
    std::uint64_t version = 0;
    std::uint8_t mode = 0;
    std::uint8_t modeControl = 0;
    int cursorRow = 0, cursorColumn = 0;
    std::uint8_t cursorStart = 0, cursorEnd = 0;
    int rows = 0, columns = 0;
    bool operator==(const ShownState&) const = default;
  };
  enum class CursorLook { kUnknown, kHidden, kBlock, kUnderline };

  void ShowPageZero(const VideoMemory& video);
  void RepaintPageZero(const VideoMemory& video);
  void SetPageZeroCursor(bool visible);
  void ShowOnCurses(const VideoMemory& video, int page);
  void DrawPage(const VideoMemory& video, int page);
  void DrawSizeNotice(int rows, int columns);
  void PlaceCursor(const VideoMemory& video, int page);
  void EnterCurses();
  void StartCurses();
  void SyncSize();
  void LeaveCurses();
  void LeaveForChild();
  void ResumeFromChild();

  bool UnicodeUsable();
  TerminalPalette PageZeroPalette();
  void AppendGlyph(std::string& out, std::uint8_t byte);
  AttributeContext Context(const VideoMemory& video, TerminalPalette palette) const;
  std::string CursesRestoreSequence() const;

  TerminalSession& session_;
  const VideoMemory& video_;

  screen* screen_ = nullptr;
  std::FILE* output_ = nullptr;  // the streams curses writes and reads through
  std::FILE* input_ = nullptr;
  bool inCurses_ = false;
  TerminalPalette cursesPalette_ = TerminalPalette::kMonochrome;
  std::optional<TerminalPalette> pageZeroPalette_;
  std::optional<bool> unicode_;  // the locale can be UTF-8
  bool asciiGlyphs_ = false;     // one of the glyphs would not fit one cell: stand-ins instead
  std::string setCursorStyle_;   // DECSCUSR from terminfo (Ss), empty where there is none
  std::string resetCursorStyle_;

  ShownState shown_;
  bool redrawDue_ = false;
  CursorLook cursorLook_ = CursorLook::kUnknown;

  std::uint64_t pageZeroShownVersion_;  // page 0's version as the normal screen shows it
  int consoleColumn_ = 0;               // where the stream's next character goes on its line
  std::optional<bool> pageZeroCursorVisible_;
};

}  // namespace pc
