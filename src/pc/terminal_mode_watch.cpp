#include "pc/terminal_mode_watch.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "pc/write_all.hpp"

namespace pc {
namespace {

constexpr char kEscape = '\x1b';
constexpr char kBell = '\x07';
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
      case Where::kIntroducer:
        if (byte == '?') {
          where_ = Where::kParameters;
          parameter_ = 0;
          parameterCount_ = 0;
        } else {
          where_ = byte == kEscape ? Where::kEscape : Where::kText;
        }
        break;
      case Where::kParameters:
        SeeParameterByte(byte);
        break;
      case Where::kOscNumber:
      case Where::kOscText:
        SeeOscByte(byte);
        break;
    }
  }
}

void TerminalModeWatch::SeeEscapeByte(char byte) {
  where_ = Where::kText;
  if (byte == '[') {
    where_ = Where::kIntroducer;
  } else if (byte == ']') {
    where_ = Where::kOscNumber;
    parameter_ = 0;
  } else if (byte == '=' || byte == '>') {
    Set(Mode::kKeypad, byte == '=');
  } else if (byte == kEscape) {
    where_ = Where::kEscape;
  }
}

void TerminalModeWatch::SeeParameterByte(char byte) {
  if (byte >= '0' && byte <= '9') {
    parameter_ = std::min(parameter_ * 10 + (byte - '0'), kParameterLimit);
    return;
  }
  if (byte == ';') {
    EndParameter();
    return;
  }
  if (byte == 'h' || byte == 'l') {
    EndParameter();
    SetPrivateModes(byte == 'h');
  }
  // Any other byte ends the sequence (a query, a sub-parameter): it sets no mode.
  where_ = byte == kEscape ? Where::kEscape : Where::kText;
}

void TerminalModeWatch::SeeOscByte(char byte) {
  if (where_ == Where::kOscNumber && byte >= '0' && byte <= '9') {
    parameter_ = std::min(parameter_ * 10 + (byte - '0'), kParameterLimit);
    return;
  }
  if (where_ == Where::kOscNumber && byte == ';') {
    // 0 sets the title and the icon's name, 1 the icon's name, 2 the title.
    if (parameter_ <= 2) Set(Mode::kTitle, true);
    where_ = Where::kOscText;
    return;
  }
  if (byte == kBell) {
    where_ = Where::kText;
  } else if (byte == kEscape) {
    where_ = Where::kEscape;  // the string terminator ESC \, or a sequence that cuts it short
  } else if (where_ == Where::kOscNumber) {
    where_ = Where::kOscText;
  }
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
  std::string sequence;
  unsigned changed = changed_.exchange(0);
  for (const auto& [mode, reset] : kResets) {
    if ((changed & Bit(mode)) != 0) sequence += reset;
  }
  return sequence;
}

void TerminalModeWatch::WriteRestoreSequence(int fd) const {
  unsigned changed = changed_.load();
  for (const auto& [mode, reset] : kResets) {
    if ((changed & Bit(mode)) != 0 && !WriteAll(fd, reset)) return;
  }
}

}  // namespace pc
