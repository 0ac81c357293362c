#pragma once
// The option bits of a field.

#include <cstdint>

namespace ui {

// Option word bits. The four high bits also set the keyboard's lock states at the start of
// every field: a set bit switches the state on, a clear bit switches it off.
constexpr std::uint16_t kStartInInsertMode = 0x8000;  // and the Insert state on
constexpr std::uint16_t kCapsLockOn = 0x4000;
constexpr std::uint16_t kNumLockOn = 0x2000;
constexpr std::uint16_t kScrollLockOn = 0x1000;
constexpr std::uint16_t kNoExtendedExit = 0x0800;  // keys that would end the field beep instead
constexpr std::uint16_t kNumericOnly = 0x0200;     // only "," "-" "." "/" 0-9 ":"
constexpr std::uint16_t kNoDigits = 0x0100;
constexpr std::uint16_t kNoTyping = 0x0300;  // both together: character keys are ignored
constexpr std::uint16_t kRightAligned = 0x0008;
constexpr std::uint16_t kAutoEnd = 0x0004;  // typing into the last cell ends the field
constexpr std::uint16_t kCursorStartLine = 0x0007;

}  // namespace ui
