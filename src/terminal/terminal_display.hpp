#pragma once
// Video memory shown on the terminal. Page 0 is the terminal's normal screen, the DOS screen:
// the command processor keeps page 0 as the jobs left it, so the normal screen already shows
// it when the shell starts; only the cells that change are written to it (at the top left of a
// terminal larger than 80 x 25, where it is painted in full first). Pages 1..3 are shown on
// the alternate screen, which curses enters the first time one of them is shown, so a program
// that never leaves page 0 never starts curses. A terminal too small for a page is asked once to
// take 80 x 25 (unless the session's launcher asked already). Curses clears, draws the notice of
// a terminal that stays too small and sets the cursor's visibility; the cells of every page are
// written by the cell painter, which writes fewer bytes than curses does for the same change.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "hardware/display.hpp"
#include "hardware/video_memory.hpp"
#include "terminal/cell_painter.hpp"
#include "terminal/terminal_colours.hpp"
#include "terminal/terminal_session.hpp"

// From curses.h, which would bring its macros into every file that includes this one.
struct screen;

namespace pc {

class TerminalDisplay final : public Display {
 public:
  // `video` is the memory that Show is given. The normal screen is taken to show page 0 as it
  // stands now, unless the terminal is not 80 x 25: only later changes are written to it.
  TerminalDisplay(TerminalSession& session, const VideoMemory& video);
  ~TerminalDisplay() override;
  TerminalDisplay(const TerminalDisplay&) = delete;
  TerminalDisplay& operator=(const TerminalDisplay&) = delete;

  void Show(const VideoMemory& video) override;

  // The next Show draws the page in full, as after something else wrote on the terminal.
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
  void PaintPageZeroChanges(const VideoMemory& video);
  void SetPageZeroCursor(bool visible);
  void ShowOnCurses(const VideoMemory& video, int page);
  void PaintCursesPage(const VideoMemory& video, int page);
  CellPicture ClearedPicture(const CellPicture& picture, const PaintStyle& how, std::string& out);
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
  // Neither NO_COLOR nor the adapter's colour burst off (a black-and-white mode) refuses them.
  bool ColoursUsable(const VideoMemory& video) const;
  PaintStyle HowToPaint(const VideoMemory& video, TerminalPalette palette);
  static CellPicture Picture(const VideoMemory& video, int page);
  std::string CursesRestoreSequence() const;

  TerminalSession& session_;
  const VideoMemory& video_;

  screen* screen_ = nullptr;
  std::FILE* output_ = nullptr;  // the streams curses writes and reads through
  std::FILE* input_ = nullptr;
  bool inCurses_ = false;
  // NO_COLOR: every page in the attributes of a monochrome display, as with colour burst off.
  const bool coloursRefused_ = ColoursRefused(std::getenv("NO_COLOR"));
  TerminalPalette cursesPalette_ = TerminalPalette::kMonochrome;
  std::optional<TerminalPalette> pageZeroPalette_;
  std::optional<bool> unicode_;  // the locale can be UTF-8
  bool asciiGlyphs_ = false;     // one of the glyphs would not fit one cell: stand-ins instead
  std::string setCursorStyle_;   // DECSCUSR from terminfo (Ss), empty where there is none
  std::string resetCursorStyle_;
  bool canRepeat_ = false;  // the terminal's type has REP; used only where glyphs are ASCII
  // ESC M moves up a row; used where curses keeps the scrolling region the whole screen.
  bool canReverseIndex_ = false;
  // Whether the pages above 0 are drawn on an alternate screen that leaves the normal one, page
  // 0, as it was. Where not, page 0 is painted again in full when the shell ends.
  bool keepsNormalScreen_ = false;
  bool backColourErase_ = false;  // erasing fills with the background in force

  ShownState shown_;
  // The alternate screen's cells, SGR state and cursor as the last page painted left them;
  // nothing when curses may have drawn over them.
  std::optional<CellPicture> cursesShown_;
  PaintState cursesTerminal_;
  bool redrawDue_ = false;
  CursorLook cursorLook_ = CursorLook::kUnknown;

  // Page 0 as the normal screen shows it; nothing when that is not known.
  std::optional<CellPicture> pageZeroShown_;
  std::optional<bool> pageZeroCursorVisible_;
};

}  // namespace pc
