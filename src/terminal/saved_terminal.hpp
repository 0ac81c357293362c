#pragma once
// The terminal's settings as they were before a host program started, to be put back when the
// program died on a signal and could not restore the terminal itself.

#include <termios.h>

#include <optional>
#include <string>

namespace pc {

// What makes the screen normal after a program that could not restore it: the alternate
// screen left (unless told not to), the cursor shown, the colours reset.
std::string NormalScreenSequence(bool leaveAlternateScreen = true);

class SavedTerminal {
 public:
  // The settings of the terminal `fd`, or with -1 of the terminal on standard input, output or
  // error (the first that is one); nothing is saved when there is no terminal.
  static SavedTerminal Save(int fd = -1);
  // Puts the settings back, then leaves the alternate screen (unless told not to: the normal
  // screen may hold what should stay readable), shows the cursor and resets the colours.
  void Restore(bool leaveAlternateScreen = true) const;

 private:
  int fd_ = -1;
  termios settings_{};
};

}  // namespace pc
