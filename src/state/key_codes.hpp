#pragma once
// The key codes the shell's screens compare. A field of input ends with a key code: the
// extended scan code the PC keyboard gives for the key (together with character code 0), or
// one of the few codes below that stand for the other ways a field ends. The character codes
// at the end are the keys the screens take by their character.

namespace state {

// Endings of a field that are not an extended key.
constexpr int kEnterCode = 0;     // Enter, typing into the last cell with auto end, the keypad +
constexpr int kNoticeCode = 1;    // the notice limit ran out
constexpr int kIdleCode = 2;      // the idle limit ran out, or Ctrl+Break
constexpr int kTabCode = 9;       // Tab at the end of the text
constexpr int kBackTabCode = 15;  // Shift+Tab at the first cell

// The key code of function key n as the screens number them, 1..40: F1..F10 are the keys
// themselves (59..68); Shift, Ctrl and Alt with F1..F10 are F11..F20 (84..93), F21..F30
// (94..103) and F31..F40 (104..113).
constexpr int FunctionKey(int n) {
  return n <= 10 ? 58 + n : 73 + n;
}

// The navigation keys.
constexpr int kHomeKey = 71;
constexpr int kUpKey = 72;
constexpr int kPgUpKey = 73;
constexpr int kLeftKey = 75;
constexpr int kRightKey = 77;
constexpr int kEndKey = 79;
constexpr int kDownKey = 80;
constexpr int kPgDnKey = 81;
constexpr int kInsKey = 82;
constexpr int kDelKey = 83;
constexpr int kCtrlLeftKey = 115;
constexpr int kCtrlRightKey = 116;
constexpr int kCtrlEndKey = 117;
// The scan code of the numeric keypad's +, which comes with the character "+".
constexpr int kKeypadPlusScan = 78;

// Character codes of the keys that edit or end a field, and of the sign-on code's Backspace.
constexpr int kBackspaceCharacter = 8;
constexpr int kTabCharacter = 9;
constexpr int kEnterCharacter = 13;
constexpr int kEscapeCharacter = 27;

}  // namespace state
