/*
 * Opens a pseudo-terminal pair: the slave can be opened by its name only after the master has been
 * opened and unlocked. Settings (null leaves the terminal's defaults) and size are applied through
 * the slave before the pair is returned, and a step that fails throws std::system_error.
 */
#include "processes/pseudo_terminal.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace pc {
namespace {

[[noreturn]] void ThrowSystemError(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PseudoTerminal OpenPseudoTerminal(const termios* settings, unsigned short rows,
                                  unsigned short columns) {
  PseudoTerminal terminal;
  // O_NOCTTY keeps the terminal from becoming the caller's controlling one. Only the master is
  // opened non-blocking: a read there without data fails with EAGAIN instead of waiting.
  terminal.master.Reset(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (!terminal.master.valid()) ThrowSystemError("posix_openpt");
  if (::grantpt(terminal.master.get()) != 0 || ::unlockpt(terminal.master.get()) != 0) {
    ThrowSystemError("unlockpt");
  }
  std::array<char, 128> name{};
  if (::ptsname_r(terminal.master.get(), name.data(), name.size()) != 0) {
    ThrowSystemError("ptsname");
  }
  terminal.slave.Reset(::open(name.data(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!terminal.slave.valid()) ThrowSystemError("open pseudo-terminal");
  if (settings != nullptr && ::tcsetattr(terminal.slave.get(), TCSANOW, settings) != 0) {
    ThrowSystemError("tcsetattr");
  }
  winsize size{};
  size.ws_row = rows;
  size.ws_col = columns;
  if (::ioctl(terminal.slave.get(), TIOCSWINSZ, &size) != 0) ThrowSystemError("TIOCSWINSZ");
  return terminal;
}

}  // namespace pc
