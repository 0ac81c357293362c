#pragma once
// How a PC text attribute looks on a terminal. The attribute byte holds the text colour in
// bits 0..3, the background in bits 4..6 and, in bit 7, either blinking or a bright background,
// as the adapter's mode-control register chooses. The PC numbers its colours blue 1, green 2,
// cyan 3, red 4, magenta 5, brown 6, light grey 7, then the bright ones 8..15; ANSI terminals
// number them red 1, green 2, yellow 3, blue 4, magenta 5, cyan 6, white 7, bright 8..15.

#include <cstdint>
#include <string>

namespace pc {

// What the terminal can show, from its terminfo entry.
enum class TerminalPalette : std::uint8_t {
  kMonochrome,  // no colours: bold, underline, reverse and blink only
  kEight,       // ANSI 0..7; bright text is shown bold
  kSixteen,     // ANSI 0..15
};

TerminalPalette PaletteForColours(int colours);

// Whether the user refuses colours from terminal programs: `noColour`, the value of NO_COLOR
// (null when unset), set and not empty, as the common convention of terminal programs has it.
bool ColoursRefused(const char* noColour);

struct TerminalStyle {
  int foreground = 7;  // ANSI colour 0..15 (not used with kMonochrome)
  int background = 0;  // ANSI colour 0..15
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const TerminalStyle&) const = default;
};

struct AttributeContext {
  bool blinkEnabled = true;  // mode-control bit 0x20: bit 7 blinks, else brightens the background
  // kMonochrome also where the terminal has colours but none may be used (NO_COLOR, colour
  // burst off): the attributes of a monochrome display.
  TerminalPalette palette = TerminalPalette::kSixteen;
};

// The ANSI number of a PC colour 0..15.
int AnsiColour(int pcColour);

TerminalStyle StyleForAttribute(std::uint8_t attribute, AttributeContext context);

// Whether a cell in `attribute` shows its glyph: not where its text is in the colour of its
// background. A monochrome display shows nothing of such text; a terminal in colours draws it
// in the background's colour, where a blank looks the same (unless the text is bold, which
// some terminals brighten).
bool GlyphShown(std::uint8_t attribute, AttributeContext context);

// Whether a blank whose background is the text colour of `style` looks exactly as a full block
// in `style`: the palette shows that colour as a background too, and neither blinking nor
// reverse video sets the two apart.
bool BackgroundShowsText(const TerminalStyle& style, TerminalPalette palette);

// The SGR sequence that sets `style` from any previous state (it begins with a reset).
std::string SgrForStyle(const TerminalStyle& style, TerminalPalette palette);
// The shortest SGR sequence that turns `from` into `to`: only what differs; empty when nothing.
std::string SgrChange(const TerminalStyle& from, const TerminalStyle& to, TerminalPalette palette);

}  // namespace pc
