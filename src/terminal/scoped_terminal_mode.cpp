/*
 * Applies a changed copy of the settings and keeps the original for the destructor; a descriptor
 * of -1 turns both off.
 */
#include "terminal/scoped_terminal_mode.hpp"

namespace pc {

ScopedTerminalMode::ScopedTerminalMode(int fd, const std::function<void(termios&)>& change)
    : fd_(fd) {
  if (fd_ < 0 || ::tcgetattr(fd_, &saved_) != 0) {
    fd_ = -1;
    return;
  }
  termios mode = saved_;
  change(mode);
  ::tcsetattr(fd_, TCSADRAIN, &mode);
}

ScopedTerminalMode::~ScopedTerminalMode() {
  if (fd_ >= 0) ::tcsetattr(fd_, TCSADRAIN, &saved_);
}

}  // namespace pc
