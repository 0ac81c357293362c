#pragma once
// Text that scrolls off the screen unseen. A job that prints megabytes of plain lines changes
// the screen only through its last lines: whatever the lines before them wrote has scrolled
// off by then. So an emulator of the screen may leave those out, and interpret only what stays
// in view, provided the screen scrolls as a whole (no scroll region or side margins set).

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

// Line feeds of plain text after which nothing written before them is on a screen of 25 rows,
// wherever the cursor stood: up to 24 to reach the bottom row, then 25 that scroll.
inline constexpr int kLinesThatScrollAllOff = 50;

struct TextRange {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool empty() const { return begin == end; }
};

// The part of `bytes` that may be left out: it begins after the first CR LF (where the cursor
// stands in column 1, no sequence or character unfinished), ends after a CR LF, and it and the
// kLinesThatScrollAllOff line feeds after it are plain text (printable characters, UTF-8, CR,
// LF, TAB, BS). Empty when there is no such part.
TextRange ScrolledOffText(std::string_view bytes);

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
