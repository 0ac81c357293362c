/*
 * Turns a key press, as the BIOS gives it, into the name a person reads. The character code picks
 * the path: 0 leads to a lookup by scan code alone, other values to a lookup by the pair of codes.
 * Both paths give an empty optional when nothing matches. Both also lean on CharacterScanCode,
 * which maps characters to the main block's keys.
 */
#include "hardware/key_names.hpp"

#include <array>
#include <string_view>

#include "base/cp437.hpp"

namespace pc {

namespace {

// The character of the main block's key with this scan code, unshifted, or 0.
char KeyCharacter(std::uint8_t scan) {
  // Runs CharacterScanCode backwards by trying each unshifted character, so the key numbers stand
  // in one place: scan 30 gives 'a', while 57 gives 0 because the space is not in the list.
  for (char c : std::string_view("1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./")) {
    if (CharacterScanCode(static_cast<std::uint8_t>(c)) == scan) return c;
  }
  return 0;
}

// Changes only a to z; digits and punctuation pass through, as in "Alt+;".
std::string Upper(char c) {
  return std::string(1, c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// Each run of ten codes is F1 to F10 under one modifier: 84 gives 84 - 83 = 1 and 84 - 73 = 11, so
// "Shift+F1 (F11)", and 113 gives "Alt+F10 (F40)".
std::optional<std::string> FunctionKeyName(int scan) {
  auto name = [](const char* modifier, int key, int screenName) {
    return std::string(modifier) + "F" + std::to_string(key) + " (F" + std::to_string(screenName) +
           ")";
  };
  if (scan >= 59 && scan <= 68) return "F" + std::to_string(scan - 58);
  if (scan >= 84 && scan <= 93) return name("Shift+", scan - 83, scan - 73);
  if (scan >= 94 && scan <= 103) return name("Ctrl+", scan - 93, scan - 73);
  if (scan >= 104 && scan <= 113) return name("Alt+", scan - 103, scan - 73);
  if (scan >= 133 && scan <= 140) {
    static constexpr std::array<const char*, 4> kModifiers{"", "Shift+", "Ctrl+", "Alt+"};
    // F11 and F12 alternate and the modifier changes every two codes: 138 gives index 5, so
    // modifier 2 and key 12, "Ctrl+F12 key".
    int index = scan - 133;
    return std::string(kModifiers[index / 2]) + "F" + std::to_string(11 + index % 2) + " key";
  }
  return std::nullopt;
}

std::optional<std::string> ExtendedName(int scan) {
  if (auto name = FunctionKeyName(scan)) return name;
  for (const NavigationKey& key : kNavigationKeys) {
    if (key.plain == scan) return key.name;
    if (key.ctrl == scan) return std::string("Ctrl+") + key.name;
    if (key.alt == scan) return std::string("Alt+") + key.name;
  }
  if (scan >= 120 && scan <= 131) return "Alt+" + std::string(1, "1234567890-="[scan - 120]);
  switch (scan) {
    case 0:
      return "Ctrl+Break";
    case 3:
      return "Ctrl+2";
    case 1:
      return "Alt+Esc";
    case 14:
      return "Alt+Backspace";
    case 15:
      return "Shift+Tab";
    case 28:
      return "Alt+Enter";
    case 165:
      return "Alt+Tab";
    default:
      break;
  }
  // Alt with a main block key gives that key's own scan code, so 45 becomes "Alt+X". Codes 2 to 13
  // are left out because Alt with the digit row gives 120 to 131, handled above.
  if (char c = KeyCharacter(static_cast<std::uint8_t>(scan)); c != 0 && (scan < 2 || scan > 13)) {
    return "Alt+" + Upper(c);
  }
  return std::nullopt;
}

std::optional<std::string> CharacterName(int character, int scan) {
  // Without a scan code there is no key to name, so the character itself is shown by number and
  // glyph.
  if (scan == 0) {
    std::string glyph;
    AppendUtf8(glyph, Cp437ToUnicode(static_cast<std::uint8_t>(character)));
    return "Character " + std::to_string(character) + " (" + glyph + ")";
  }
  // A digit can come from two keys, and the scan code tells them apart: '7' with 71 is "Keypad 7",
  // while '7' with 8 goes on to the quoted form below.
  if (character >= '0' && character <= '9' && kKeypadDigitScans[character - '0'] == scan) {
    return "Keypad " + std::string(1, static_cast<char>(character));
  }
  struct Named {
    int character, scan;
    const char* name;
  };
  // Some codes here are shared with Ctrl and a letter: 13 with scan 28 is Enter, while 13 with
  // scan 50 misses this table and becomes "Ctrl+M" below.
  static constexpr std::array<Named, 12> kNamed{{{27, 1, "Esc"},
                                                 {13, 28, "Enter"},
                                                 {10, 28, "Ctrl+Enter"},
                                                 {8, 14, "Backspace"},
                                                 {9, 15, "Tab"},
                                                 {32, 57, "Space"},
                                                 {'+', 78, "Keypad +"},
                                                 {'-', 74, "Keypad -"},
                                                 {'*', 55, "Keypad *"},
                                                 {'.', 83, "Keypad ."},
                                                 {28, 43, "Ctrl+\\"},
                                                 {29, 27, "Ctrl+]"}}};
  for (const Named& named : kNamed) {
    if (named.character == character && named.scan == scan) return named.name;
  }
  if (character == 30 && scan == 7) return "Ctrl+6";
  if (character == 31 && scan == 12) return "Ctrl+-";
  // Codes 1 to 26 stand for a to z: 3 gives 'c', and only that key's scan code, 46, makes it
  // "Ctrl+C".
  if (character >= 1 && character <= 26 &&
      CharacterScanCode(static_cast<std::uint8_t>('a' + character - 1)) == scan) {
    return "Ctrl+" + Upper(static_cast<char>('a' + character - 1));
  }
  if (character > 32 && character < 127 &&
      CharacterScanCode(static_cast<std::uint8_t>(character)) == scan) {
    return "'" + std::string(1, static_cast<char>(character)) + "'";
  }
  return std::nullopt;
}

}  // namespace

std::uint8_t CharacterScanCode(std::uint8_t c) {
  // The main block row by row, plain and with Shift: 1..= are 2..13, q..] 16..27,
  // a..` 30..41, \ 43, z../ 44..53.
  static constexpr std::string_view kPlain = "1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
  static constexpr std::string_view kShifted = "!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"~|ZXCVBNM<>?";
  // The space is in neither string, so it is answered before the search.
  if (c == ' ') return 57;
  std::size_t at = kPlain.find(static_cast<char>(c));
  // A key has the same index in both strings, so the ranges below serve either: 'D' is at 26, as
  // 'd' is, and gives 30 + 26 - 24 = 32. The two strings must stay in step.
  if (at == std::string_view::npos) at = kShifted.find(static_cast<char>(c));
  if (at == std::string_view::npos || c == 0) return 0;
  if (at < 12) return static_cast<std::uint8_t>(2 + at);
  if (at < 24) return static_cast<std::uint8_t>(16 + at - 12);
  if (at < 36) return static_cast<std::uint8_t>(30 + at - 24);
  if (at == 36) return 43;
  return static_cast<std::uint8_t>(44 + at - 37);
}

std::optional<std::string> KeyName(KeyPress key) {
  if (key.character == 0) return ExtendedName(key.scan);
  return CharacterName(key.character, key.scan);
}

}  // namespace pc
