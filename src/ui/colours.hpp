#pragma once
// Text attribute bytes from colour numbers: a text colour 0..15, plus 16 for blinking, and a
// background of which the three low bits count.

#include <cstdint>

namespace ui {

constexpr std::uint8_t Attribute(int textColour, int background) {
  return static_cast<std::uint8_t>(((background & 7) << 4) | (textColour & 15) |
                                   ((textColour & 16) != 0 ? 0x80 : 0));
}

}  // namespace ui
