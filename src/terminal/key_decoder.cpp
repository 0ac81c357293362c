#include "terminal/key_decoder.hpp"

#include <array>
#include <utility>

#include "base/cp437.hpp"
#include "hardware/key_names.hpp"

namespace pc {

namespace {

constexpr std::uint8_t kEsc = 0x1B;

// Modifier bits, as xterm counts them in its modifier parameter (which is 1 + these bits).
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
constexpr int kMeta = 8;  // treated as Alt

// Sequences longer than this many parameter or intermediate bytes are not keys.
constexpr std::size_t kMaxParameterBytes = 12;

KeyPress Extended(int scan) {
  return {0, static_cast<std::uint8_t>(scan)};
}
KeyPress Character(int character, int scan) {
  return {static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan)};
}
const KeyPress kEscape = Character(27, 1);

// The keys that have extended codes for Shift, Ctrl and Alt. The BIOS gives the code of the
// strongest modifier held: Alt, then Ctrl, then Shift.
// clang-format off
enum class Special {
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel
};
// clang-format on

KeyPress SpecialKey(Special key, int modifiers) {
  int index = static_cast<int>(key);
  bool alt = (modifiers & kAlt) != 0, ctrl = (modifiers & kCtrl) != 0;
  bool shift = (modifiers & kShift) != 0;
  if (key <= Special::kF10) return Extended(index + (alt ? 104 : ctrl ? 94 : shift ? 84 : 59));
  if (key <= Special::kF12) {
    return Extended(index - 10 + (alt ? 139 : ctrl ? 137 : shift ? 135 : 133));
  }
  const NavigationKey& codes = kNavigationKeys[index - static_cast<int>(Special::kHome)];
  return Extended(alt ? codes.alt : ctrl ? codes.ctrl : codes.plain);
}

Special FunctionKey(int number) {
  return static_cast<Special>(number - 1);
}

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4 | Meta 8).
int ModifierBits(int parameter) {
  if (parameter < 2) return 0;
  int bits = (parameter - 1) & 0x0F;
  return (bits & (kShift | kAlt | kCtrl)) | ((bits & kMeta) ? kAlt : 0);
}

// The sequences `CSI n ~` of VT220 terminals, with the Shift that the Linux console and rxvt
// imply for 25..34 (they send Shift+F3..F10 as F13..F20). 23 and 24 are both F11/F12 and
// Shift+F1/F2 there, so they are taken as F11 and F12.
struct NumberedKey {
  int number;
  Special key;
  int modifiers;
};
constexpr NumberedKey kNumberedKeys[] = {
    {1, Special::kHome, 0},     {2, Special::kIns, 0},      {3, Special::kDel, 0},
    {4, Special::kEnd, 0},      {5, Special::kPgUp, 0},     {6, Special::kPgDn, 0},
    {7, Special::kHome, 0},     {8, Special::kEnd, 0},      {11, Special::kF1, 0},
    {12, Special::kF2, 0},      {13, Special::kF3, 0},      {14, Special::kF4, 0},
    {15, Special::kF5, 0},      {17, Special::kF6, 0},      {18, Special::kF7, 0},
    {19, Special::kF8, 0},      {20, Special::kF9, 0},      {21, Special::kF10, 0},
    {23, Special::kF11, 0},     {24, Special::kF12, 0},     {25, Special::kF3, kShift},
    {26, Special::kF4, kShift}, {28, Special::kF5, kShift}, {29, Special::kF6, kShift},
    {31, Special::kF7, kShift}, {32, Special::kF8, kShift}, {33, Special::kF9, kShift},
    {34, Special::kF10, kShift}};

std::optional<NumberedKey> TildeKey(int number) {
  for (const NumberedKey& key : kNumberedKeys) {
    if (key.number == number) return key;
  }
  return std::nullopt;
}

// The keys named by a final letter.
struct LetterKey {
  char letter;
  Special key;
};
// Shared by the CSI and SS3 forms.
constexpr LetterKey kLetterKeys[] = {
    {'A', Special::kUp},   {'B', Special::kDown}, {'C', Special::kRight}, {'D', Special::kLeft},
    {'H', Special::kHome}, {'F', Special::kEnd},  {'P', Special::kF1},    {'Q', Special::kF2},
    {'R', Special::kF3},   {'S', Special::kF4}};
// rxvt's arrows with Shift (CSI a..d) and with Ctrl (SS3 a..d).
constexpr LetterKey kLowerArrowKeys[] = {
    {'a', Special::kUp}, {'b', Special::kDown}, {'c', Special::kRight}, {'d', Special::kLeft}};

template <std::size_t n>
std::optional<Special> FindLetter(const LetterKey (&table)[n], std::uint8_t final) {
  for (const LetterKey& key : table) {
    if (static_cast<std::uint8_t>(key.letter) == final) return key.key;
  }
  return std::nullopt;
}

// The keypad in application mode: SS3 and a letter; p..y are the digits. l stands where a
// VT100 keypad has its comma, and some terminals send it for the keypad's +.
struct KeypadKey {
  char letter;
  KeyPress key;
};
constexpr KeypadKey kKeypadKeys[] = {{'M', {13, 28}},  {'j', {'*', 55}}, {'k', {'+', 78}},
                                     {'l', {'+', 78}}, {'m', {'-', 74}}, {'n', {'.', 83}},
                                     {'o', {'/', 53}}, {'X', {'=', 13}}};

std::optional<KeyPress> FindKeypadKey(std::uint8_t final) {
  if (final >= 'p' && final <= 'y') {
    return Character('0' + final - 'p', kKeypadDigitScans[final - 'p']);
  }
  for (const KeypadKey& key : kKeypadKeys) {
    if (static_cast<std::uint8_t>(key.letter) == final) return key.key;
  }
  return std::nullopt;
}

// The numbers of a parameter string "n;m": nothing when it holds anything else (the private
// forms with ? < = > or :, which are not keys).
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      if (numbers.back() < 10000) numbers.back() = numbers.back() * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  return numbers;
}

std::vector<KeyPress> DecodeCsi(std::string_view parameters, std::uint8_t final, int modifiers) {
  auto numbers = Numbers(parameters);
  if (!numbers || numbers->size() > 2) return {};
  int first = (*numbers)[0];
  if (numbers->size() == 2) modifiers |= ModifierBits((*numbers)[1]);
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    auto key = TildeKey(first);
    if (!key) return {};
    if (final != '~' && numbers->size() != 1) return {};
    int suffix = final == '$' ? kShift : final == '^' ? kCtrl : final == '@' ? kCtrl | kShift : 0;
    return {SpecialKey(key->key, modifiers | key->modifiers | suffix)};
  }
  if (auto key = FindLetter(kLetterKeys, final)) return {SpecialKey(*key, modifiers)};
  if (auto key = FindLetter(kLowerArrowKeys, final)) return {SpecialKey(*key, modifiers | kShift)};
  if (final == 'Z') return {Extended(15)};
  return {};
}

std::vector<KeyPress> DecodeSs3(std::string_view parameters, std::uint8_t final, int modifiers) {
  auto numbers = Numbers(parameters);
  if (!numbers || numbers->size() > 2) return {};
  // Older xterms put the modifier alone, "SS3 2 P"; newer ones "SS3 1 ; 2 P".
  if (!parameters.empty()) modifiers |= ModifierBits(numbers->back());
  if (auto key = FindLetter(kLetterKeys, final)) return {SpecialKey(*key, modifiers)};
  if (auto key = FindLetter(kLowerArrowKeys, final)) return {SpecialKey(*key, modifiers | kCtrl)};
  if (auto key = FindKeypadKey(final)) return {*key};
  return {};
}

bool IsParameterByte(std::uint8_t b) {
  return b >= 0x30 && b <= 0x3F;
}
bool IsIntermediateByte(std::uint8_t b) {
  return b >= 0x20 && b <= 0x2F;
}
bool IsFinalByte(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}
bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The control bytes that are not Ctrl and a letter's code, and DEL.
struct ByteKey {
  std::uint8_t byte;
  KeyPress key;
};
constexpr ByteKey kControlKeys[] = {
    {0x00, {0, 3}},    // Ctrl+2, Ctrl+Space
    {0x03, {0, 0}},    // Ctrl+C stands for Ctrl+Break
    {0x08, {8, 14}},   // Backspace
    {0x7F, {8, 14}},   // Backspace
    {0x09, {9, 15}},   // Tab
    {0x0D, {13, 28}},  // Enter
    {0x1C, {28, 43}},  // Ctrl+backslash
    {0x1D, {29, 27}},  // Ctrl+]
    {0x1E, {30, 7}},   // Ctrl+6
    {0x1F, {31, 12}},  // Ctrl+-
};
// The same keys after an Escape, with Alt.
constexpr ByteKey kAltControlKeys[] = {
    {0x0D, {0, 28}}, {0x08, {0, 14}}, {0x7F, {0, 14}}, {0x09, {0, 165}}};

template <std::size_t n>
std::optional<KeyPress> FindByte(const ByteKey (&table)[n], std::uint8_t byte) {
  for (const ByteKey& key : table) {
    if (key.byte == byte) return key.key;
  }
  return std::nullopt;
}

// A byte below 0x80 that is a key by itself.
KeyPress PlainKey(std::uint8_t b) {
  if (auto key = FindByte(kControlKeys, b)) return *key;
  if (b < 0x20) return Character(b, CharacterScanCode('a' + b - 1));  // Ctrl+letter
  return Character(b, CharacterScanCode(b));
}

// Alt with a printable character: Alt's code of the key that gives it.
KeyPress AltKey(std::uint8_t c) {
  if (c == ' ') return Character(' ', 57);
  int scan = CharacterScanCode(c);
  if (scan >= 2 && scan <= 13) return Extended(scan + 118);  // the top row: 120..131
  return Extended(scan);
}

// The outcome of parsing the front of the held bytes.
struct Step {
  bool complete = false;  // false: more bytes are needed
  std::size_t used = 0;   // bytes taken; the rest are parsed again
  std::vector<KeyPress> keys;
};
Step NeedMore() {
  return {};
}
Step Take(std::size_t used, std::vector<KeyPress> keys = {}) {
  return {true, used, std::move(keys)};
}

// Parses the front of `bytes`. When `quiet` is set the terminal has gone quiet and no more
// bytes of this sequence will come, so the step is always complete.
class SequenceParser {
 public:
  SequenceParser(std::string_view bytes, bool quiet) : bytes_(bytes), quiet_(quiet) {}

  Step Next() const {
    std::uint8_t first = Byte(0);
    if (first == kEsc) return Escape();
    if (first >= 0x80) return Utf8();
    return Take(1, {PlainKey(first)});
  }

 private:
  std::uint8_t Byte(std::size_t i) const { return static_cast<std::uint8_t>(bytes_[i]); }
  std::size_t Size() const { return bytes_.size(); }
  // The bytes ran out inside a sequence: wait for more, or drop them when none will come.
  Step Truncated() const { return quiet_ ? Take(Size()) : NeedMore(); }

  Step Escape() const {
    if (Size() == 1) return quiet_ ? Take(1, {kEscape}) : NeedMore();
    std::uint8_t second = Byte(1);
    if (second == '[' || second == 'O') return Introduced(1, 0);
    if (second == kEsc) {
      // ESC ESC is Escape, unless it is Alt with a sequence (rxvt's Alt+F1: ESC ESC [ 11 ~).
      if (Size() == 2) return quiet_ ? Take(2, {kEscape}) : NeedMore();
      if (Byte(2) == '[' || Byte(2) == 'O') return Introduced(2, kAlt);
      return Take(2, {kEscape});
    }
    if (second >= 0x20 && second < 0x7F) return Take(2, {AltKey(second)});
    if (auto key = FindByte(kAltControlKeys, second)) return Take(2, {*key});
    return Take(1, {kEscape});  // Escape, then the byte as a key of its own
  }

  // A sequence whose '[' or 'O' stands at `at`, after one Escape (or two, for Alt).
  Step Introduced(std::size_t at, int modifiers) const {
    if (Size() == at + 1) {
      if (!quiet_) return NeedMore();
      // Only the introducer came: it was typed with Alt after all (or after an Escape).
      return modifiers == 0 ? Take(2, {AltKey(Byte(1))}) : Take(1, {kEscape});
    }
    return Byte(at) == '[' ? Csi(at + 1, modifiers) : Ss3(at + 1, modifiers);
  }

  Step Csi(std::size_t start, int modifiers) const {
    if (Byte(start) == '[') return LinuxFunctionKey(start + 1, modifiers);
    std::size_t end = start;
    while (end < Size() && IsParameterByte(Byte(end))) ++end;
    if (end - start > kMaxParameterBytes) return Take(end);
    if (end == Size()) return Truncated();
    std::string_view parameters = bytes_.substr(start, end - start);
    // rxvt ends with $ for Shift, although $ is an intermediate byte elsewhere.
    if (Byte(end) == '$' && IsDigits(parameters)) {
      return Take(end + 1, DecodeCsi(parameters, '$', modifiers));
    }
    std::size_t final = end;
    while (final < Size() && IsIntermediateByte(Byte(final))) ++final;
    if (final - start > kMaxParameterBytes) return Take(final);
    if (final == Size()) return Truncated();
    // A byte that cannot be part of the sequence breaks it off: drop it, parse the byte anew.
    if (!IsFinalByte(Byte(final))) return Take(final);
    if (final != end) return Take(final + 1);  // intermediate bytes: not a key
    return Take(final + 1, DecodeCsi(parameters, Byte(final), modifiers));
  }

  // The Linux console's F1..F5: ESC [ [ A..E.
  Step LinuxFunctionKey(std::size_t at, int modifiers) const {
    if (at == Size()) return Truncated();
    std::uint8_t letter = Byte(at);
    if (letter >= 'A' && letter <= 'E') {
      return Take(at + 1, {SpecialKey(FunctionKey(letter - 'A' + 1), modifiers)});
    }
    // Another printable byte ends a sequence that is not a key; a control byte begins anew.
    return Take(letter >= 0x20 && letter < 0x7F ? at + 1 : at);
  }

  Step Ss3(std::size_t start, int modifiers) const {
    std::size_t end = start;
    while (end < Size() && ((Byte(end) >= '0' && Byte(end) <= '9') || Byte(end) == ';')) ++end;
    if (end - start > kMaxParameterBytes) return Take(end);
    if (end == Size()) return Truncated();
    if (!IsFinalByte(Byte(end))) return Take(end);
    return Take(end + 1, DecodeSs3(bytes_.substr(start, end - start), Byte(end), modifiers));
  }

  Step Utf8() const {
    std::uint8_t lead = Byte(0);
    std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0) return Take(1);
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
      if (i == Size()) return Truncated();
      if ((Byte(i) & 0xC0) != 0x80) return Take(i);
      code = (code << 6) | (Byte(i) & 0x3F);
    }
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) return Take(length);
    // Scan code 0, as for a character typed with Alt and the keypad's digits.
    auto byte = UnicodeToCp437(code);
    if (!byte) return Take(length);
    return Take(length, {Character(*byte, 0)});
  }

  std::string_view bytes_;
  bool quiet_;
};

}  // namespace

std::vector<KeyPress> KeyDecoder::Feed(std::uint8_t byte, Duration now) {
  std::vector<KeyPress> keys = Expire(now);
  pending_.push_back(static_cast<char>(byte));
  lastByte_ = now;
  Drain(false, keys);
  return keys;
}

std::vector<KeyPress> KeyDecoder::Expire(Duration now) {
  std::vector<KeyPress> keys;
  auto deadline = Deadline();
  if (deadline && now >= *deadline) Drain(true, keys);
  return keys;
}

std::optional<KeyDecoder::Duration> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastByte_ + kEscapeWait;
}

void KeyDecoder::Drain(bool quiet, std::vector<KeyPress>& keys) {
  while (!pending_.empty()) {
    Step step = SequenceParser(pending_, quiet).Next();
    if (!step.complete) return;
    keys.insert(keys.end(), step.keys.begin(), step.keys.end());
    pending_.erase(0, step.used);
  }
}

}  // namespace pc
