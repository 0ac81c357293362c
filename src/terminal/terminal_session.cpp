#include "terminal/terminal_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/write_all.hpp"

namespace pc {
namespace {

// What the signal handlers need, set up before any handler is installed. Everything a handler
// touches is either written before installation or is lock-free atomic.
struct SignalState {
  int fd = -1;
  int wakeWrite = -1;
  termios saved{};
  termios raw{};
  std::atomic<bool> active{false};     // a session owns the terminal
  std::atomic<bool> suspended{false};  // a child has the terminal: leave its mode alone
  // The restore sequence, double-buffered so that a handler never reads a half-written one.
  static constexpr std::size_t kRestoreBytes = 512;
  std::array<std::array<char, kRestoreBytes>, 2> restore{};
  std::array<std::size_t, 2> restoreLength{};
  std::atomic<int> restoreCurrent{0};
};

SignalState state;

constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array kWakeSignals{SIGWINCH, SIGCONT};
struct sigaction previousActions[NSIG];

constexpr std::string_view kDefaultRestore = "\x1b[0m";
constexpr std::string_view kNoTerminal = "DARO needs a terminal";

// How long a terminal asked for another size has to take it.
constexpr std::chrono::milliseconds kSizeAnswerWait{500};

// Async-signal-safe: write(2) and tcsetattr only.
void RestoreTerminal() {
  if (!state.active.load()) return;
  int current = state.restoreCurrent.load();
  // A terminal that is gone takes nothing more; the mode is restored all the same.
  (void)WriteAll(state.fd, {state.restore[current].data(), state.restoreLength[current]});
  ::tcsetattr(state.fd, TCSANOW, &state.saved);
}

void Reraise(int signal, const struct sigaction* action) {
  ::sigaction(signal, action, nullptr);
  sigset_t set;
  ::sigemptyset(&set);
  ::sigaddset(&set, signal);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(signal);
}

void OnEndingSignal(int signal) {
  RestoreTerminal();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  Reraise(signal, &fallback);  // ends the process with the signal's usual status
}

void OnFatalSignal(int signal) {
  RestoreTerminal();
  // Hand the signal on to whoever had it before (the default action, or a sanitizer's report).
  ::sigaction(signal, &previousActions[signal], nullptr);
  ::raise(signal);
}

void OnStop(int signal) {
  int savedErrno = errno;
  if (!state.suspended.load()) RestoreTerminal();
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  struct sigaction ours {};
  ::sigaction(signal, nullptr, &ours);
  ours.sa_handler = OnStop;
  Reraise(signal, &stop);  // stops here until SIGCONT
  ::sigaction(signal, &ours, nullptr);
  errno = savedErrno;
}

void OnWake(int signal) {
  int savedErrno = errno;
  if (signal == SIGCONT && state.active.load() && !state.suspended.load()) {
    ::tcsetattr(state.fd, TCSANOW, &state.raw);
  }
  char note = signal == SIGCONT ? 'C' : 'W';
  [[maybe_unused]] ssize_t ignored = ::write(state.wakeWrite, &note, 1);
  errno = savedErrno;
}

void RestoreAtExit() {
  RestoreTerminal();
}

void Install(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  ::sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, &previousActions[signal]);
}

termios RawMode(termios mode) {
  // No echo, no line editing, no signals from keys (Ctrl+C arrives as the byte 3), no flow
  // control, 8-bit bytes. Output processing stays on, so that text written by others (a
  // sanitizer's report, a library's warning) still starts each line at the left.
  mode.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF);
  mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  mode.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  mode.c_cflag |= CS8;
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  return mode;
}

}  // namespace

TerminalSession::TerminalSession() {
  if (state.active.load()) throw std::logic_error("a terminal session is already open");
  fd_.Reset(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!fd_.valid()) throw NoTerminal(std::string(kNoTerminal));
  termios saved{};
  int pipeFds[2];
  if (::tcgetattr(fd_.get(), &saved) != 0 || ::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw NoTerminal(std::string(kNoTerminal));
  }
  wakeRead_.Reset(pipeFds[0]);
  wakeWrite_.Reset(pipeFds[1]);

  state.fd = fd_.get();
  state.wakeWrite = wakeWrite_.get();
  state.saved = saved;
  state.raw = RawMode(saved);
  state.suspended.store(false);
  SetRestoreSequence(kDefaultRestore);
  state.active.store(true);

  static bool exitHooked = false;
  if (!exitHooked) {
    std::atexit(RestoreAtExit);
    std::at_quick_exit(RestoreAtExit);
    exitHooked = true;
  }
  for (int signal : kEndingSignals) Install(signal, OnEndingSignal, 0);
  // Not SA_RESETHAND: the handler passes the signal to the action it replaced.
  for (int signal : kFatalSignals) Install(signal, OnFatalSignal, 0);
  Install(SIGTSTP, OnStop, SA_RESTART);
  for (int signal : kWakeSignals) Install(signal, OnWake, SA_RESTART);

  ::tcsetattr(fd_.get(), TCSADRAIN, &state.raw);
}

// The descriptors close after the handlers that use them have been taken away.
TerminalSession::~TerminalSession() {
  if (lateReplyDue_) DrainLateReply(std::chrono::milliseconds(200));
  Restore();
  state.active.store(false);
  for (int signal : kEndingSignals) ::sigaction(signal, &previousActions[signal], nullptr);
  for (int signal : kFatalSignals) ::sigaction(signal, &previousActions[signal], nullptr);
  ::sigaction(SIGTSTP, &previousActions[SIGTSTP], nullptr);
  for (int signal : kWakeSignals) ::sigaction(signal, &previousActions[signal], nullptr);
}

void TerminalSession::Restore() {
  int current = state.restoreCurrent.load();
  Write(std::string_view(state.restore[current].data(), state.restoreLength[current]));
  ::tcsetattr(fd_.get(), TCSADRAIN, &state.saved);
}

TerminalEvents TerminalSession::TakeEvents() {
  TerminalEvents events;
  char notes[64];
  for (;;) {
    ssize_t length = ::read(wakeRead_.get(), notes, sizeof notes);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) break;
    for (ssize_t i = 0; i < length; ++i) {
      if (notes[i] == 'W') events.resized = true;
      if (notes[i] == 'C') events.continued = true;
    }
  }
  return events;
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (::ioctl(fd_.get(), TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return {};  // the terminal does not say; take it for the screen's own size
  }
  return {size.ws_row, size.ws_col};
}

void TerminalSession::Suspend() {
  if (suspended_) return;
  if (leave_) leave_();
  state.suspended.store(true);
  suspended_ = true;
  Restore();
}

void TerminalSession::Resume() {
  if (!suspended_) return;
  ::tcsetattr(fd_.get(), TCSADRAIN, &state.raw);
  state.suspended.store(false);
  suspended_ = false;
  if (resumed_) resumed_();
}

void TerminalSession::SetRestoreSequence(std::string_view bytes) {
  int next = 1 - state.restoreCurrent.load();
  std::size_t length = std::min(bytes.size(), SignalState::kRestoreBytes);
  std::memcpy(state.restore[next].data(), bytes.data(), length);
  state.restoreLength[next] = length;
  state.restoreCurrent.store(next);
}

void TerminalSession::SetScreenOwner(std::function<void()> leave, std::function<void()> resumed) {
  leave_ = std::move(leave);
  resumed_ = std::move(resumed);
}

bool TerminalSession::AmbiguousWidthIsNarrow() {
  if (!ambiguousNarrow_) {
    const char* value = std::getenv(kAmbiguousWidthVariable);
    std::string_view known = value == nullptr ? "" : value;
    if (known == "1" || known == "2") ambiguousNarrow_ = known == "1";
  }
  if (!ambiguousNarrow_) {
    Write("\r\u2592\x1b[6n");
    std::optional<int> column = ReadCursorColumn(std::chrono::milliseconds(500));
    Write("\r\x1b[K");
    // A terminal that shows ▒ as three bytes of another character set also fails here.
    ambiguousNarrow_ = !column || *column == 2;
    lateReplyDue_ = !column;
  }
  return *ambiguousNarrow_;
}

void TerminalSession::AskForSize(TerminalSize wanted) {
  TerminalSize size = Size();
  if (size.rows >= wanted.rows && size.columns >= wanted.columns) return;
  if (std::getenv(kSizeAskedVariable) != nullptr) return;
  ::setenv(kSizeAskedVariable, "1", 1);
  // Never smaller than it is: a wide terminal of too few rows keeps its width.
  int rows = std::max(size.rows, wanted.rows);
  int columns = std::max(size.columns, wanted.columns);
  Write("\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t");
  // A terminal that takes the request answers within a frame or two; the signal's note stays
  // in the wake pipe for TakeEvents.
  pollfd wake{wakeRead_.get(), POLLIN, 0};
  auto deadline = std::chrono::steady_clock::now() + kSizeAnswerWait;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    int ready = ::poll(&wake, 1, static_cast<int>(left.count()));
    if (ready > 0 || (ready < 0 && errno != EINTR)) return;
  }
}

void TerminalSession::Write(std::string_view bytes) {
  (void)WriteAll(fd_.get(), bytes);  // a terminal that is gone takes nothing more
}

// Reads the reply ESC [ row ; column R. Other bytes that come first (keys typed meanwhile)
// cannot be told apart from it and are dropped.
std::optional<int> TerminalSession::ReadCursorColumn(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string reply;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd input{fd_.get(), POLLIN, 0};
    int ready = ::poll(&input, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char byte;
    ssize_t length = ::read(fd_.get(), &byte, 1);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) return std::nullopt;
    if (byte == '\x1b') reply.clear();
    reply.push_back(byte);
    if (byte != 'R') continue;
    std::size_t separator = reply.find(';');
    if (reply.rfind("\x1b[", 0) != 0 || separator == std::string::npos) continue;
    return std::atoi(reply.c_str() + separator + 1);
  }
}

// A reply that came too late for its question would be read by the shell as typed text.
void TerminalSession::DrainLateReply(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd input{fd_.get(), POLLIN, 0};
    if (left.count() <= 0 || ::poll(&input, 1, static_cast<int>(left.count())) <= 0) return;
    char bytes[64];
    ssize_t length = ::read(fd_.get(), bytes, sizeof bytes);
    if (length <= 0) return;
    if (std::memchr(bytes, 'R', static_cast<std::size_t>(length)) != nullptr) return;
  }
}

}  // namespace pc
