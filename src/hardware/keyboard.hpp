#pragma once
// The PC keyboard as programs see it through the BIOS: keys as (character code, scan code) and
// the lock states of the keyboard flag byte.

#include <chrono>
#include <cstdint>
#include <optional>

namespace pc {

struct KeyPress {
  std::uint8_t character = 0;  // 0 marks an extended key
  std::uint8_t scan = 0;
  bool operator==(const KeyPress&) const = default;
};

struct LockStates {
  bool insert = false;
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;
  bool operator==(const LockStates&) const = default;
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for a key at most `timeout` (forever when empty) without using the processor, and
  // returns it, or nothing when the time ran out.
  virtual std::optional<KeyPress> ReadKey(std::optional<std::chrono::milliseconds> timeout) = 0;
  // Whether a key is waiting, without waiting.
  virtual bool KeyWaiting() = 0;
  virtual LockStates Locks() const = 0;
  virtual void SetLocks(LockStates locks) = 0;
};

}  // namespace pc
