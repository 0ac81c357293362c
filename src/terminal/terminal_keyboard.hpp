#pragma once
// The keyboard of the terminal: reads its bytes, decodes them into PC keys and keeps the lock
// states that a PC's BIOS keeps.

#include <deque>
#include <functional>
#include <stdexcept>

#include "hardware/keyboard.hpp"
#include "terminal/key_decoder.hpp"

namespace pc {

// The terminal went away (end of input, or the device failed): nothing more can be read.
class TerminalGone : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TerminalKeyboard final : public Keyboard {
 public:
  // `fd` is the terminal, already in raw mode; it is not closed here.
  explicit TerminalKeyboard(int fd);

  // Waits in poll() for a key, the timeout, or the wake fd. Throws TerminalGone at the end of
  // input.
  std::optional<KeyPress> ReadKey(std::optional<std::chrono::milliseconds> timeout) override;
  bool KeyWaiting() override;
  LockStates Locks() const override { return locks_; }
  void SetLocks(LockStates locks) override { locks_ = locks; }

  // While a key is awaited and `fd` becomes readable, `onWake` runs, and the wait goes on for
  // the time that is left. `onWake` must consume what made `fd` readable. -1 removes it.
  void SetWake(int fd, std::function<void()> onWake);

 private:
  using Instant = Clock::Duration;
  // How the terminal tells the state of the keyboard's own Caps Lock.
  enum class CapsLockReport { kNone, kKeyboardFlags, kLights };

  // Waits at most `wait` (forever when empty) for input or the wake fd, and takes in what came.
  void Pump(std::optional<Clock::Duration> wait);
  void ReadTerminal();
  void Queue(const std::vector<KeyPress>& keys);
  KeyPress Take();
  bool OwnCapsLockOn() const;
  static Instant Now();

  int fd_;
  int wakeFd_ = -1;
  std::function<void()> onWake_;
  KeyDecoder decoder_;
  std::deque<KeyPress> keys_;
  LockStates locks_;
  CapsLockReport capsLockReport_ = CapsLockReport::kNone;
};

}  // namespace pc
