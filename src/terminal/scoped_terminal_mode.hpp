#pragma once
// A terminal mode for as long as the object lives: the settings found are changed by the
// caller's function and put back at the end of the scope. Nothing happens when `fd` is not a
// terminal.

#include <termios.h>

#include <functional>

namespace pc {

class ScopedTerminalMode {
 public:
  ScopedTerminalMode(int fd, const std::function<void(termios&)>& change);
  ~ScopedTerminalMode();
  ScopedTerminalMode(const ScopedTerminalMode&) = delete;
  ScopedTerminalMode& operator=(const ScopedTerminalMode&) = delete;

 private:
  int fd_;
  termios saved_{};
};

}  // namespace pc
