#pragma once
// The DOS screen as page 0 of video memory: a terminal emulator (libvterm's state layer) that
// is fed the bytes the real terminal is sent and keeps page 0 as that terminal shows them, 80 x
// 25. Page 0 itself is the screen buffer, so the shell, which writes page 0 directly, and the
// programs that write to the terminal share one screen, as they would on a PC.
//
// Characters become code page 437 ('?' for one it lacks, each cell of a wide one); the pen
// becomes the PC attribute: colours to the nearest of the PC's 16, bold as the bright text
// colour, reverse as text and background swapped, blink as bit 7. Erased cells are blanks in the
// pen's attribute. The cursor of page 0 follows the emulator's, and its shape shows whether the
// cursor is hidden. While the alternate screen is on (modes 47, 1047, 1049), page 0 and its
// cursor are left as they are. What the terminal would answer (cursor reports, device
// attributes) is dropped: the real terminal answers the program itself. Of what a program
// writes, libvterm is given only what it can take (pc/vterm_input_filter), so no output ends
// the program that keeps the screen.

#include <cstdint>
#include <memory>
#include <string_view>

#include "hardware/video_memory.hpp"
#include "terminal/mode_47_scanner.hpp"
#include "terminal/scrolled_off_text.hpp"
#include "terminal/vterm_input_filter.hpp"

struct VTerm;
struct VTermState;

namespace pc {

class DosScreenEmulator {
 public:
  // Page 0 of `video` as it stands is the screen; the emulator's cursor starts at page 0's.
  explicit DosScreenEmulator(VideoMemory& video);
  ~DosScreenEmulator();
  DosScreenEmulator(const DosScreenEmulator&) = delete;
  DosScreenEmulator& operator=(const DosScreenEmulator&) = delete;

  // What the terminal is sent; a sequence or a character may be split over calls anywhere.
  void Feed(std::string_view bytes);

  // Another program wrote page 0 and moved its cursor while this object was not fed: go on at
  // page 0's cursor, on the normal screen, in the default colours, with no wrap pending.
  void TakeCursorFromVideo();

 private:
  struct Callbacks;  // libvterm's way in, defined beside the handlers
  struct Pen {
    int foreground = 7;  // PC colours 0..15
    int background = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
  };
  struct VTermDeleter {
    void operator()(VTerm* terminal) const;
  };

  // What is left of `bytes` without the lines at their start that scroll off unseen, which
  // start where a line has ended; the pen is set as they would have left it.
  std::string_view WithoutUnseenLines(std::string_view bytes);
  // Feed's bytes, seen by the watch of the scroll margins.
  void FeedWatched(std::string_view bytes);
  // Feed's bytes with the switches of mode 47 made known to libvterm.
  void FeedScanned(std::string_view bytes);
  // Every byte for libvterm goes through here, its filter first.
  void FeedTerminal(std::string_view bytes);
  // Page 0's cursor at the position on the screen nearest to the one given.
  void SetCursor(int row, int column);
  void ShowCursorVisibility();
  void ShowNormalScreen();
  std::uint8_t PenAttribute() const;
  bool WritesPage0() const { return !alternateScreen_ && !muted_; }

  VideoMemory& video_;
  std::unique_ptr<VTerm, VTermDeleter> terminal_;
  VTermState* state_;
  VtermInputFilter filter_;
  Mode47Scanner mode47_;
  ScrollMarginWatch margins_;
  Pen pen_;
  std::uint8_t attribute_ = 0x07;  // the pen as a PC attribute, kept for every cell written
  bool alternateScreen_ = false;
  bool cursorVisible_ = true;
  bool muted_ = false;  // while TakeCursorFromVideo clears what a job left unfinished
};

}  // namespace pc
