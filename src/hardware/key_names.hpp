#pragma once
// The PC keyboard's keys: the codes the BIOS gives for them and their names as a person reads
// them, for the key decoder, the key viewer and messages.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "hardware/keyboard.hpp"

namespace pc {

// The keys of the navigation block and their extended codes (character code 0). Shift leaves
// them as they are; the Ctrl and Alt codes are the enhanced keyboard's.
struct NavigationKey {
  const char* name;
  std::uint8_t plain, ctrl, alt;
};
inline constexpr std::array<NavigationKey, 10> kNavigationKeys{{
    {"Home", 71, 119, 151},
    {"Up", 72, 141, 152},
    {"PgUp", 73, 132, 153},
    {"Left", 75, 115, 155},
    {"Right", 77, 116, 157},
    {"End", 79, 117, 159},
    {"Down", 80, 145, 160},
    {"PgDn", 81, 118, 161},
    {"Ins", 82, 146, 162},
    {"Del", 83, 147, 163},
}};

// Scan codes of the keypad's 0..9.
inline constexpr std::array<std::uint8_t, 10> kKeypadDigitScans{82, 79, 80, 81, 75,
                                                                76, 77, 71, 72, 73};

// The key of the US keyboard's main block that gives the printable ASCII character `c`, with
// Shift where the character needs it: its scan code, or 0 when `c` is not such a character.
std::uint8_t CharacterScanCode(std::uint8_t c);

// The key that gives this (character code, scan code) pair, e.g. "Enter", "Ctrl+A", "Alt+X",
// "Keypad +", "Shift+F1 (F11)". Shift, Ctrl and Alt with F1..F10 carry the names the screens
// give them (F11..F40); the keys F11 and F12 themselves are "F11 key" and "F12 key". Nothing
// when the pair is not one that a PC keyboard gives.
std::optional<std::string> KeyName(KeyPress key);

}  // namespace pc
