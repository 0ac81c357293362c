#include "terminal/terminal_keyboard.hpp"

#include <linux/kd.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace pc {

namespace {

constexpr KeyPress kInsKey{0, 82};

bool IsAsciiLetter(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Whole milliseconds for poll(), rounded up so that a wait never ends just before its
// deadline and turns into a round of zero-length polls.
int PollMilliseconds(std::optional<Clock::Duration> wait) {
  if (!wait) return -1;
  if (*wait <= Clock::Duration::zero()) return 0;
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
  return static_cast<int>(std::min<decltype(ms)>(ms, 24 * 60 * 60 * 1000));
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(int fd) : fd_(fd) {
  // Only the Linux console answers these; elsewhere the user's own Caps Lock is taken as off.
  char state = 0;
  if (::ioctl(fd_, KDGKBLED, &state) == 0) {
    capsLockReport_ = CapsLockReport::kKeyboardFlags;
  } else if (::ioctl(fd_, KDGETLED, &state) == 0) {
    capsLockReport_ = CapsLockReport::kLights;
  }
}

void TerminalKeyboard::SetWake(int fd, std::function<void()> onWake) {
  wakeFd_ = fd;
  onWake_ = std::move(onWake);
}

std::optional<KeyPress> TerminalKeyboard::ReadKey(
    std::optional<std::chrono::milliseconds> timeout) {
  std::optional<Instant> end;
  if (timeout) end = Now() + *timeout;
  // The terminal is looked at at least once, so that a timeout of 0 takes a key that came.
  for (bool looked = false; keys_.empty(); looked = true) {
    Instant now = Now();
    Queue(decoder_.Expire(now));
    if (!keys_.empty()) break;
    if (end && now >= *end && looked) return std::nullopt;
    std::optional<Clock::Duration> wait;
    if (end) wait = *end - now;
    if (auto deadline = decoder_.Deadline())
      wait = std::min(wait.value_or(*deadline - now), *deadline - now);
    Pump(wait);
  }
  return Take();
}

bool TerminalKeyboard::KeyWaiting() {
  if (keys_.empty()) {
    Pump(Clock::Duration::zero());
    Queue(decoder_.Expire(Now()));
  }
  return !keys_.empty();
}

void TerminalKeyboard::Pump(std::optional<Clock::Duration> wait) {
  pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  nfds_t count = wakeFd_ >= 0 ? 2 : 1;
  if (::poll(fds, count, PollMilliseconds(wait)) < 0) {
    if (errno == EINTR) return;  // a signal: the caller works out the time that is left
    throw std::system_error(errno, std::generic_category(), "waiting for the keyboard");
  }
  if (count == 2 && fds[1].revents != 0) {
    // A wake fd that can no longer be drained would make every wait end at once.
    if ((fds[1].revents & POLLNVAL) || !(fds[1].revents & POLLIN)) {
      wakeFd_ = -1;
    } else if (onWake_) {
      onWake_();
    }
  }
  if (fds[0].revents & POLLNVAL) throw TerminalGone("the terminal is not open");
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadTerminal();
}

void TerminalKeyboard::ReadTerminal() {
  std::uint8_t buffer[256];
  ssize_t length = ::read(fd_, buffer, sizeof buffer);
  if (length == 0) {
    // The bytes that came last are complete; they are read before the end is reported.
    if (auto deadline = decoder_.Deadline()) Queue(decoder_.Expire(*deadline));
    if (keys_.empty()) throw TerminalGone("the terminal has closed");
    return;
  }
  if (length < 0) {
    if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return;
    throw TerminalGone(std::string("the terminal cannot be read: ") + std::strerror(errno));
  }
  Instant now = Now();
  for (ssize_t i = 0; i < length; ++i) Queue(decoder_.Feed(buffer[i], now));
}

void TerminalKeyboard::Queue(const std::vector<KeyPress>& keys) {
  for (KeyPress key : keys) {
    // The BIOS switches its Insert state when Ins is pressed.
    if (key == kInsKey) locks_.insert = !locks_.insert;
    keys_.push_back(key);
  }
}

KeyPress TerminalKeyboard::Take() {
  KeyPress key = keys_.front();
  keys_.pop_front();
  // With Caps Lock a PC gives a capital for the plain key and a small letter with Shift. When
  // the keyboard's own Caps Lock is on, the terminal has already done that.
  if (locks_.capsLock && IsAsciiLetter(key.character) && !OwnCapsLockOn()) {
    key.character ^= 0x20;
  }
  return key;
}

bool TerminalKeyboard::OwnCapsLockOn() const {
  char state = 0;
  switch (capsLockReport_) {
    case CapsLockReport::kNone:
      return false;
    case CapsLockReport::kKeyboardFlags:
      return ::ioctl(fd_, KDGKBLED, &state) == 0 && (state & K_CAPSLOCK);
    case CapsLockReport::kLights:
      return ::ioctl(fd_, KDGETLED, &state) == 0 && (state & LED_CAP);
  }
  return false;
}

TerminalKeyboard::Instant TerminalKeyboard::Now() {
  return std::chrono::steady_clock::now().time_since_epoch();
}

}  // namespace pc
