/*
 * Copies the settings of the first standard descriptor that is a terminal, and later applies them
 * again before writing the screen sequence. The descriptor stays -1 until a read succeeds, and
 * Restore then does nothing.
 */
#include "terminal/saved_terminal.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace pc {

std::string NormalScreenSequence(bool leaveAlternateScreen) {
  constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
  constexpr std::string_view kCursorAndColours = "\x1b[?25h\x1b[0m";
  std::string sequence(leaveAlternateScreen ? kLeaveAlternateScreen : "");
  sequence += kCursorAndColours;
  return sequence;
}

SavedTerminal SavedTerminal::Save(int only) {
  SavedTerminal saved;
  std::vector<int> candidates = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
  if (only >= 0) candidates = {only};
  for (int fd : candidates) {
    if (::isatty(fd) && ::tcgetattr(fd, &saved.settings_) == 0) {
      saved.fd_ = fd;
      break;
    }
  }
  return saved;
}

void SavedTerminal::Restore(bool leaveAlternateScreen) const {
  if (fd_ < 0) return;
  // Waiting for output to drain can be interrupted by a signal, so EINTR is retried; after any
  // other error the sequence is still written.
  while (::tcsetattr(fd_, TCSADRAIN, &settings_) != 0 && errno == EINTR) {
  }
  std::string sequence = NormalScreenSequence(leaveAlternateScreen);
  // Best effort: a terminal that takes no more output has nothing left to restore.
  [[maybe_unused]] ssize_t written = ::write(fd_, sequence.data(), sequence.size());
}

}  // namespace pc
