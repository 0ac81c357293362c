#pragma once
// A cell of the text screen, the screen's size and the text modes: the values a program reads
// and writes through the BIOS, apart from the video memory that holds them.

#include <cstdint>

namespace pc {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr int kPages = 4;

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

// Text modes of the adapter: 80 x 25 with colour burst off (black and white) or on.
enum class VideoMode : std::uint8_t { kText80BlackWhite = 2, kText80Colour = 3 };

struct CursorShape {
  std::uint8_t startLine = 6;  // 8 or more: hidden
  std::uint8_t endLine = 7;
};

}  // namespace pc
