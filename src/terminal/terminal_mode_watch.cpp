#include "terminal/terminal_mode_watch.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "base/write_all.hpp"

namespace pc {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';
constexpr char kCancel = '\x18';
constexpr char kSubstitute = '\x1a';
// What may end a string: its terminator ESC \ (ST), and for OSC the bell too.
constexpr std::string_view kStringEnds = "\x1b";
constexpr std::string_view kStringEndsWithBell = "\x1b\x07";
// Ends whatever sequence or string a program's output stopped inside: the Escape cuts a control
// sequence short on every terminal, and with the backslash it is the string terminator, which
// is nothing outside a string.
constexpr std::string_view kEndSequence = "\x1b\\";
constexpr int kParameterLimit = 100000;  // keeps a long run of digits from overflowing

}  // namespace

void TerminalModeWatch::See(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    char byte = bytes[at];
    switch (where_) {
      case Where::kText:
        // Most output is text: jump to the next Escape at once.
        at = bytes.find(kEscape, at);
        if (at == std::string_view::npos) return;
        where_ = Where::kEscape;
        break;
      case Where::kEscape:
        SeeEscapeByte(byte);
        break;
      case Where::kEscapeIntermediate:
        if (byte < 0x20 || byte > 0x2F) where_ = AfterSequenceByte(byte);
        break;
      case Where::kCsi:
        SeeCsiByte(byte);
        break;
      case Where::kOscNumber:
        SeeOscNumberByte(byte);
        break;
      case Where::kString:
        // A string's text shows nothing: jump to what may end it.
        at = bytes.find_first_of(stringEndsAtBell_ ? kStringEndsWithBell : kStringEnds, at);
        if (at == std::string_view::npos) return;
        where_ = bytes[at] == kBell ? Where::kText : Where::kStringEscape;
        break;
      case Where::kStringEscape:
        // Terminals differ on an escape inside a string: taking it as text is the careful way.
        where_ = byte == '\\'      ? Where::kText
                 : byte == kEscape ? Where::kStringEscape
                                   : Where::kString;
        break;
    }
  }
}

TerminalModeWatch::Where TerminalModeWatch::AfterSequenceByte(char byte) {
  if (byte == kEscape) return Where::kEscape;
  if (byte == kCancel || byte == kSubstitute) return Where::kText;
  // Other controls act inside a sequence without ending it.
  if (static_cast<unsigned char>(byte) < 0x20) return where_;
  return Where::kText;
}

void TerminalModeWatch::SeeEscapeByte(char byte) {
  switch (byte) {
    case '[':
      where_ = Where::kCsi;
      parameter_ = 0;
      parameterCount_ = 0;
      csiBytes_ = 0;
      privateModes_ = false;
      return;
    case ']':
      where_ = Where::kOscNumber;
      parameter_ = 0;
      return;
    case 'P':  // DCS
    case 'X':  // SOS
    case '^':  // PM
    case '_':  // APC
      where_ = Where::kString;
      stringEndsAtBell_ = false;
      return;
    case '=':
    case '>':
      Set(Mode::kKeypad, byte == '=');
      where_ = Where::kText;
      return;
    default:
      where_ = byte >= 0x20 && byte <= 0x2F ? Where::kEscapeIntermediate : AfterSequenceByte(byte);
  }
}

void TerminalModeWatch::SeeCsiByte(char byte) {
  bool first = csiBytes_++ == 0;
  if (first && byte == '?') {
    privateModes_ = true;
  } else if (byte >= '0' && byte <= '9') {
    parameter_ = std::min(parameter_ * 10 + (byte - '0'), kParameterLimit);
  } else if (byte == ';') {
    EndParameter();
  } else if (byte >= 0x20 && byte <= 0x3F) {
    // A sub-parameter, a marker other than '?', an intermediate byte: it sets no mode of these.
    privateModes_ = false;
  } else if (byte >= 0x40 && byte <= 0x7E) {
    if (privateModes_ && (byte == 'h' || byte == 'l')) {
      EndParameter();
      SetPrivateModes(byte == 'h');
    }
    where_ = Where::kText;
  } else {
    where_ = AfterSequenceByte(byte);
  }
}

void TerminalModeWatch::SeeOscNumberByte(char byte) {
  if (byte >= '0' && byte <= '9') {
    parameter_ = std::min(parameter_ * 10 + (byte - '0'), kParameterLimit);
    return;
  }
  // 0 sets the title and the icon's name, 1 the icon's name, 2 the title.
  if (byte == ';' && parameter_ <= 2) Set(Mode::kTitle, true);
  where_ = byte == kBell ? Where::kText : byte == kEscape ? Where::kStringEscape : Where::kString;
  stringEndsAtBell_ = true;
}

void TerminalModeWatch::EndParameter() {
  if (parameterCount_ < kMostParameters) parameters_[parameterCount_++] = parameter_;
  parameter_ = 0;
}

void TerminalModeWatch::SetPrivateModes(bool on) {
  static constexpr std::array<std::pair<int, Mode>, 16> kModes{{
      {1, Mode::kCursorKeys},
      {9, Mode::kMouseX10},
      {47, Mode::kAltScreen47},
      {1000, Mode::kMouseNormal},
      {1001, Mode::kMouseHighlight},
      {1002, Mode::kMouseButton},
      {1003, Mode::kMouseAny},
      {1004, Mode::kFocus},
      {1005, Mode::kMouseUtf8},
      {1006, Mode::kMouseSgr},
      {1015, Mode::kMouseUrxvt},
      {1016, Mode::kMousePixels},
      {1047, Mode::kAltScreen1047},
      {1049, Mode::kAltScreen1049},
      {2004, Mode::kBracketedPaste},
      {25, Mode::kCursorHidden},
  }};
  for (std::size_t i = 0; i < parameterCount_; ++i) {
    for (const auto& [number, mode] : kModes) {
      // Mode 25 shows the cursor when set: hidden is its reset.
      if (parameters_[i] == number) Set(mode, mode == Mode::kCursorHidden ? !on : on);
    }
  }
}

void TerminalModeWatch::Set(Mode mode, bool on) {
  if (on) {
    changed_ |= Bit(mode);
  } else if (mode != Mode::kTitle) {
    changed_ &= ~Bit(mode);
  }
}

// In this order: the alternate screen is left first, since leaving it puts back the cursor and
// the modes below act on the normal screen.
const std::array<std::pair<TerminalModeWatch::Mode, std::string_view>,
                 static_cast<std::size_t>(TerminalModeWatch::Mode::kCount)>
    TerminalModeWatch::kResets{{
        {Mode::kAltScreen1049, "\x1b[?1049l"},
        {Mode::kAltScreen1047, "\x1b[?1047l"},
        {Mode::kAltScreen47, "\x1b[?47l"},
        {Mode::kCursorHidden, "\x1b[?25h"},
        {Mode::kCursorKeys, "\x1b[?1l"},
        {Mode::kKeypad, "\x1b>"},
        {Mode::kMouseX10, "\x1b[?9l"},
        {Mode::kMouseNormal, "\x1b[?1000l"},
        {Mode::kMouseHighlight, "\x1b[?1001l"},
        {Mode::kMouseButton, "\x1b[?1002l"},
        {Mode::kMouseAny, "\x1b[?1003l"},
        {Mode::kFocus, "\x1b[?1004l"},
        {Mode::kMouseUtf8, "\x1b[?1005l"},
        {Mode::kMouseSgr, "\x1b[?1006l"},
        {Mode::kMouseUrxvt, "\x1b[?1015l"},
        {Mode::kMousePixels, "\x1b[?1016l"},
        {Mode::kBracketedPaste, "\x1b[?2004l"},
        {Mode::kTitle, "\x1b[23;0t\x1b[22;0t"},  // kRestoreTitle, then kSaveTitle for the next
    }};

std::string TerminalModeWatch::RestoreSequence() {
  // Terminals differ on where a program's garbled output leaves them (tmux, for one, passes over
  // a byte beyond ASCII after an Escape, and ESC LF 0xDC P begins a DCS there that takes
  // everything after it as its text): whatever the output stopped inside is ended every time.
  std::string sequence(kEndSequence);
  where_ = Where::kText;
  unsigned changed = changed_.exchange(0);
  for (const auto& [mode, reset] : kResets) {
    if ((changed & Bit(mode)) != 0) sequence += reset;
  }
  return sequence;
}

void TerminalModeWatch::WriteRestoreSequence(int fd) const {
  if (!WriteAll(fd, kEndSequence)) return;
  unsigned changed = changed_.load();
  for (const auto& [mode, reset] : kResets) {
    if ((changed & Bit(mode)) != 0 && !WriteAll(fd, reset)) return;
  }
}

}  // namespace pc
