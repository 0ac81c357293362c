/*
 * Opens the controlling terminal, then looks TERM up in terminfo, and returns the first obstacle
 * as a message for the user.
 */
#include "terminal/terminal_check.hpp"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include "base/unique_fd.hpp"

namespace pc {
namespace {

constexpr const char* kExample = " (for example TERM=xterm-256color)";

// Loads the terminfo entry of `type` only to read two capabilities, and lets it go again.
std::optional<std::string> TypeProblem(const std::string& type, int fd) {
  int error = 0;
  // Given an error pointer, setupterm returns ERR for an unknown type instead of printing a
  // message and exiting.
  if (setupterm(type.c_str(), fd, &error) != OK) {
    return "the terminal type TERM=" + type +
           " is not known here (no terminfo entry); DARO needs a full-screen terminal type" +
           kExample;
  }
  const char* cursorAddress = tigetstr("cup");
  // tigetstr returns null for an absent capability and -1 for a name that is no string capability.
  bool placesCursor = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  bool hardCopy = tigetflag("hc") > 0 || tigetflag("gn") > 0;
  del_curterm(cur_term);
  // del_curterm frees the entry, so the global must not keep pointing at it.
  cur_term = nullptr;
  if (!placesCursor || hardCopy) {
    return "the terminal type TERM=" + type +
           " cannot place the cursor; DARO needs a full-screen terminal type" + kExample;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> TerminalProblem(const std::optional<std::string>& terminalType) {
  // /dev/tty names the controlling terminal even when the standard streams are redirected; without
  // one, the open fails.
  UniqueFd terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!terminal.valid() || !::isatty(terminal.get())) {
    return std::string(
        "DARO needs a terminal: start it from a terminal window or console (over ssh, with -t)");
  }
  std::optional<std::string> problem;
  if (!terminalType || terminalType->empty()) {
    problem = std::string("TERM is not set; DARO needs to know the terminal type") + kExample;
  } else {
    problem = TypeProblem(*terminalType, terminal.get());
  }
  return problem;
}

}  // namespace pc
