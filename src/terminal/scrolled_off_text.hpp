#pragma once
// Lines that scroll off the screen unseen. A job that prints megabytes of lines changes the
// screen only through its last lines: whatever the lines before them wrote has scrolled off by
// then. So an emulator of the screen may leave those out, and interpret only what stays in
// view, provided the screen scrolls as a whole (no scroll region or side margins set).

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

// The lines that may be left out at the start of some bytes for a terminal.
struct UnseenLines {
  std::size_t length = 0;  // of the bytes left out, from the start
  // The colour sequences among them that still count for the pen: given in their place, they
  // leave it as the lines would have.
  std::string pen;
};

// The lines at the start of `bytes` that the lines after them scroll off the screen of 25
// rows unseen. `bytes` start where the cursor stands in column 1 of `cursorRow` (0 at the top)
// and the terminal's parser is at rest (no sequence, character or single shift under way).
//
// The lines left out are ASCII text (printable characters, CR, TAB, BS), SGR sequences (the
// pen) and erasures within the line (CSI K), and end in CR LF, which leaves the cursor in
// column 1 again. The bytes after them, up to the line feeds that scroll them off (those that
// bring the cursor to the bottom row, then 25), are such text, SGR and CSI K too, or UTF-8 text,
// and show a character of ASCII, which a repeat (REP) then repeats as it would have.
UnseenLines ScrolledOffLines(std::string_view bytes, int cursorRow);

// Whether the screen scrolls as a whole, from the control sequences of a byte stream seen so
// far: a scroll region set (CSI top;bottom r other than the whole screen), or left and right
// margins allowed (CSI ? 69 h), make it not; a reset of the region or of the terminal makes
// it again. A sequence split between two calls counts once it is complete.
class ScrollMarginWatch {
 public:
  void See(std::string_view bytes);
  bool WholeScreen() const { return wholeScreen_ && unfinished_.empty(); }

 private:
  // Returns where the sequence starting at `escape` ends, or npos when `text` ends first.
  std::size_t SeeSequence(std::string_view text, std::size_t escape);

  bool wholeScreen_ = true;
  std::string unfinished_;  // a sequence the last call ended in
};

}  // namespace pc
