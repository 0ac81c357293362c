#pragma once
// Text for a screen of a fixed width: a line that does not fit is broken at its last blank
// before the edge, so no word is cut in two by the terminal's own wrap.

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

// The screens of the emulated PC are 80 columns wide.
inline constexpr std::size_t kScreenColumns = 80;

// `text` with every line (ended by '\n') longer than `width` broken at blanks: the blank
// before the break becomes `lineEnd`. A word longer than `width` stays whole on a line of
// its own. The blanks at the end of a line are kept, so a prompt keeps its blank before the
// answer.
std::string WrapAtWords(std::string_view text, std::size_t width = kScreenColumns,
                        std::string_view lineEnd = "\n");

}  // namespace pc
