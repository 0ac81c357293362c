/*
 * Draws the shared frame and its two text lines through RowWriter, with colours and texts taken
 * from the shell state. DrawScreenFrame clears the rows, draws the rules and goes on to
 * DrawHeader, ShowPromptLine and ShowMessageLine, which ends in ResetFieldSettings. On page 0
 * either line operation turns to WriteConsoleLines instead, which empties both texts and resets
 * the settings too. Special field colours or clear rows must therefore be set right before the
 * drawing call, as one pass uses them up.
 */
#include "ui/screen_frame.hpp"

#include <algorithm>
#include <string>

#include "dos/dos_services.hpp"
#include "dos/run_error.hpp"
#include "ui/colours.hpp"
#include "ui/row_writer.hpp"

namespace ui {
namespace {

constexpr std::uint8_t kShade = 0xB1;            // ▒
constexpr std::uint8_t kDoubleBar = 0xBA;        // ║
constexpr std::uint8_t kDoubleRule = 0xCD;       // ═
constexpr std::uint8_t kRuleTopLeft = 0xD4;      // ╘
constexpr std::uint8_t kRuleTopRight = 0xBE;     // ╛
constexpr std::uint8_t kRuleBottomLeft = 0xD5;   // ╒
constexpr std::uint8_t kRuleBottomRight = 0xB8;  // ╕

// Writes cells from a column on, one row, and tells where the next one goes.
std::uint8_t NormalAttribute(const state::ShellState& state) {
  return Attribute(state.foreColour, state.backColour);
}

std::uint8_t ReverseAttribute(const state::ShellState& state) {
  return Attribute(state.backColour, state.foreColour);
}

// Where a text of `length` characters starts so that it is centred: (80 - length) / 2, halves
// rounded up.
int CentredColumn(int length) {
  // The added 1 does the rounding up: 9 characters give 72 / 2 = 36, and 10 give 71 / 2 = 35.
  return (80 - length + 1) / 2;
}

void DrawRule(state::Shell& shell, int row, std::uint8_t left, std::uint8_t right) {
  std::uint8_t normal = NormalAttribute(shell.state);
  RowWriter(shell, row, 1).Put(left, normal).Put(kDoubleRule, normal, 78).Put(right, normal);
}

// The prompt and message on the DOS screen, below its last text; they are consumed.
void WriteConsoleLines(state::Shell& shell) {
  state::ShellState& state = shell.state;
  state::FrameTexts& frame = state.frame;
  constexpr std::uint8_t kConsoleAttribute = 0x07;
  constexpr int kLastScrollRow = 24;  // row 25 stays out of the scrolling
  state.outputColour = 7;
  state.outputBackground = 0;
  shell.video.SetCursor(0, frame.consoleRow, 1);
  std::string out = "\r";
  // The first text is set off by a blank line, and a prompt after a message follows directly under
  // it. From row 10, both texts move the row to 12 and then 13.
  int gap = 2;
  auto emit = [&](std::string& text) {
    out.append(static_cast<std::size_t>(gap), '\n');
    out += text;
    text.clear();
    frame.consoleRow += gap;
  };
  if (!frame.messageText.empty()) {
    emit(frame.messageText);
    gap = 1;
  }
  if (!frame.promptText.empty()) emit(frame.promptText);
  frame.consoleRow = std::min(frame.consoleRow, 25);
  shell.video.ConsoleWrite(0, out, kConsoleAttribute, kLastScrollRow);
  ResetFieldSettings(shell.state);
}

}  // namespace

void ApplyPages(state::Shell& shell) {
  state::ShellState& state = shell.state;
  // The check comes before any call to the video, so a refused page leaves mode and pages as they
  // were.
  if (state.activePage < 0 || state.activePage > 3 || state.visiblePage < 0 ||
      state.visiblePage > 3) {
    throw dos::RunError(dos::kIllegalFunctionCall, "display page out of range");
  }
  pc::VideoMode mode =
      state.colourBurst != 0 ? pc::VideoMode::kText80Colour : pc::VideoMode::kText80BlackWhite;
  // A call that finds the right mode keeps the output colours; only a mode change sets them to 7
  // on 0.
  if (shell.video.Mode() != mode) {
    shell.video.SetMode(mode);
    state.outputColour = 7;
    state.outputBackground = 0;
  }
  shell.video.SetActivePage(state.activePage);
  shell.video.SetVisiblePage(state.visiblePage);
}

void ClearRows(state::Shell& shell) {
  const state::ShellState& state = shell.state;
  shell.dos.ClearRows(state.activePage, state.frame.firstClearRow, state.frame.lastClearRow,
                      state.foreColour, state.backColour);
}

void DrawScreenFrame(state::Shell& shell) {
  // Cleared first, because the default clear rows 1 to 25 include the rows of the rules.
  ClearRows(shell);
  DrawRule(shell, 2, kRuleTopLeft, kRuleTopRight);
  DrawRule(shell, 23, kRuleBottomLeft, kRuleBottomRight);
  DrawHeader(shell);
}

void DrawHeader(state::Shell& shell) {
  const state::ShellState& state = shell.state;
  const std::string& title = state.frame.headerTitle;
  int length = static_cast<int>(title.size());
  int p = CentredColumn(length);
  std::uint8_t normal = NormalAttribute(state);
  std::uint8_t reverse = ReverseAttribute(state);
  // A title of 10 characters has p = 35: 32 shades in columns 2 to 33, a bar at 34, the title at
  // 36 to 45, a bar at 47 and 32 shades up to column 79.
  RowWriter(shell, 1, 1)
      .Put(' ', normal)
      .Put(kShade, normal, std::max(p - 3, 0))
      .Put(kDoubleBar, normal)
      .Put(' ', reverse)
      .Text(title, reverse)
      .Put(' ', reverse)
      .Put(kDoubleBar, normal)
      .Put(kShade, normal, std::max(77 - p - length, 0));
  ShowPromptLine(shell);
}

void ShowPromptLine(state::Shell& shell) {
  state::ShellState& state = shell.state;
  if (state.activePage == 0) {
    WriteConsoleLines(shell);
    return;
  }
  std::uint8_t attribute = Attribute(state.field.editColour, state.field.background);
  RowWriter writer(shell, 24, 2);
  writer.Text(state.frame.promptText.substr(0, 78), attribute);
  // Blanks up to column 79 wipe what a longer prompt left there.
  writer.Put(' ', attribute, 80 - writer.column());
  ShowMessageLine(shell);
}

void ShowMessageLine(state::Shell& shell) {
  state::ShellState& state = shell.state;
  if (state.activePage == 0) {
    WriteConsoleLines(shell);
    return;
  }
  // A blinking foreground, 16 and up, drops to its plain colour for use as a background.
  int messageBackground = state.foreColour > 15 ? state.foreColour - 16 : state.foreColour;
  // A field colour equal to the foreground would vanish on this background, so the field
  // background takes its place.
  int messageColour =
      state.field.colour == state.foreColour ? state.field.background : state.field.colour;
  std::uint8_t message = Attribute(messageColour, messageBackground);
  std::uint8_t normal = NormalAttribute(state);
  std::string text = state.frame.messageText.substr(0, 76);
  int start = CentredColumn(static_cast<int>(text.size()));
  RowWriter writer(shell, 25, 2);
  // 9 characters start at column 36, after 33 blanks in columns 3 to 35; the full 76 start at
  // column 3, since a count of -1 writes nothing.
  writer.Put(kDoubleBar, normal).Put(' ', message, start - 3).Text(text, message);
  writer.Put(' ', message, 79 - writer.column()).Put(kDoubleBar, normal);
  ResetFieldSettings(shell.state);
}

state::FieldSettings DefaultFieldSettings(const state::ShellState& state) {
  state::FieldSettings field;
  field.options = 0x4000;
  field.noticeLimit = 0;
  field.idleLimit = 60 * state.idleMinutes;
  field.colour = state.foreColour;
  field.background = state.backColour;
  field.editColour = state.highlightColour;
  return field;
}

void ResetFieldSettings(state::ShellState& state) {
  state.field = DefaultFieldSettings(state);
  state.frame.firstClearRow = 1;
  state.frame.lastClearRow = 25;
  state.outputColour = state.field.colour;
  state.outputBackground = state.field.background;
}

}  // namespace ui
