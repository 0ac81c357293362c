#pragma once
// What shows video memory to a person: the terminal, or nothing in tests.

#include <string_view>

#include "pc/video_memory.hpp"

namespace pc {

class Display {
 public:
  virtual ~Display() = default;
  // Brings what is shown up to date with the visible page and its cursor.
  virtual void Show(const VideoMemory& video) = 0;
  // Console output written as a stream on page 0 while it is visible (code page 437 bytes,
  // with CR and LF). Video memory has already been updated by the caller.
  virtual void ConsoleWrite(std::string_view text) = 0;
};

class NoDisplay final : public Display {
 public:
  void Show(const VideoMemory&) override {}
  void ConsoleWrite(std::string_view) override {}
};

}  // namespace pc
