#pragma once
// What shows video memory to a person: the terminal, or nothing in tests.

#include "hardware/video_memory.hpp"

namespace pc {

class Display {
 public:
  virtual ~Display() = default;
  // Brings what is shown up to date with the visible page and its cursor.
  virtual void Show(const VideoMemory& video) = 0;
};

class NoDisplay final : public Display {
 public:
  void Show(const VideoMemory&) override {}
};

}  // namespace pc
