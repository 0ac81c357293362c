#pragma once
// Finds where a byte stream for a terminal switches DEC private mode 47, the alternate screen of
// older terminal types (smcup "ESC [ ? 47 h"). libvterm knows the alternate screen only as modes
// 1047 and 1049 and drops 47 unseen, so the DOS screen looks for it here. It keeps its place
// between calls, so a sequence split over two calls is found where its final byte comes.

#include <cstddef>
#include <optional>
#include <string_view>

namespace pc {

struct Mode47Switch {
  std::size_t end;  // the offset just past the sequence's final byte
  bool on;          // 'h' sets the mode, 'l' resets it
};

class Mode47Scanner {
 public:
  // The first switch of mode 47 that ends in `bytes`; the scan goes on after it next time.
  std::optional<Mode47Switch> Find(std::string_view bytes);

 private:
  enum class Where { kText, kEscape, kIntroducer, kParameters };

  Where where_ = Where::kText;
  int parameter_ = 0;
  bool names47_ = false;
};

}  // namespace pc
