#pragma once
// A new pseudo-terminal: the master, which a program reads and writes in place of a screen and
// a keyboard, and the slave, which becomes another program's terminal.

#include <termios.h>

#include "base/unique_fd.hpp"

namespace pc {

struct PseudoTerminal {
  UniqueFd master;  // close-on-exec, non-blocking
  UniqueFd slave;   // close-on-exec
};

// A pair whose slave has `settings` (nullptr: the system's defaults) and the size of `rows` x
// `columns`. Throws std::system_error.
PseudoTerminal OpenPseudoTerminal(const termios* settings, unsigned short rows,
                                  unsigned short columns);

}  // namespace pc
