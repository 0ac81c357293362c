#include "telo/reader_wait.hpp"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>

#include "terminal/scoped_terminal_mode.hpp"

namespace telo {
namespace {

using Clock = std::chrono::steady_clock;

// One key at a time, not echoed; Ctrl+C is a key too, so it ends the wait instead of telo.
void AnyKey(termios& mode) {
  mode.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
}

// True when a key arrived before `deadline`.
bool KeyBefore(int input, Clock::time_point deadline) {
  for (;;) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd watched{input, POLLIN, 0};
    int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

}  // namespace

void AwaitReader(int input, std::ostream& prompt, std::chrono::milliseconds limit) {
  if (::isatty(input) != 1) return;
  auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
  prompt << "Press a key to go on (it goes on by itself in " << seconds << " seconds)."
         << std::endl;
  pc::ScopedTerminalMode mode(input, AnyKey);
  ::tcflush(input, TCIFLUSH);
  if (KeyBefore(input, Clock::now() + limit)) {
    char key;
    [[maybe_unused]] ssize_t taken = ::read(input, &key, 1);
  }
  // The rest of a function key's sequence is not for the shell that comes next.
  ::tcflush(input, TCIFLUSH);
}

}  // namespace telo
