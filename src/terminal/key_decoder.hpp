#pragma once
// Turns the bytes a terminal sends into the keys of a PC keyboard, as the BIOS reports them:
// (character code, scan code), with character code 0 for the extended keys.
//
// The decoder is fed one byte at a time with the monotonic time it arrived. A byte that may
// begin a longer sequence (Escape, the start of a UTF-8 character) is held until the sequence
// is complete or until the terminal has been quiet for kEscapeWait; the caller then calls
// Expire. This is how a lone Escape is told from the start of a function key.
//
// Understood: xterm's CSI and SS3 forms with modifiers (also sent by tmux and screen), the
// VT220 and rxvt forms with rxvt's $ ^ @ suffixes, the Linux console's forms, Alt as an Escape
// prefix, and UTF-8 for the characters that code page 437 has. Anything else is dropped
// without losing the keys that follow it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.hpp"
#include "hardware/keyboard.hpp"

namespace pc {

// Switches the terminal's keypad to application mode and back. In application mode the
// keypad's + - * send sequences of their own, so that they can be told from the main keys.
inline constexpr std::string_view kKeypadApplicationMode = "\x1b=";
inline constexpr std::string_view kKeypadNumericMode = "\x1b>";

// How long the terminal must be quiet after an Escape before it counts as the Escape key.
// Terminals send a whole sequence in one write; this is long enough for a slow network link
// and short enough that nobody notices it.
inline constexpr std::chrono::milliseconds kEscapeWait{40};

// The decoder never holds more bytes than this: longer sequences are dropped.
inline constexpr std::size_t kMaxPendingBytes = 24;

class KeyDecoder {
 public:
  using Duration = Clock::Duration;

  // Takes one byte that arrived at `now` and returns the keys it completes (often none, some
  // times more than one). Held bytes whose wait has run out are settled first.
  std::vector<KeyPress> Feed(std::uint8_t byte, Duration now);
  // Settles the held bytes when their wait has run out at `now`.
  std::vector<KeyPress> Expire(Duration now);
  // When Expire must be called, while bytes are held.
  std::optional<Duration> Deadline() const;
  // How many bytes are held.
  std::size_t PendingBytes() const { return pending_.size(); }

 private:
  void Drain(bool quiet, std::vector<KeyPress>& keys);

  std::string pending_;
  Duration lastByte_{0};
};

}  // namespace pc
