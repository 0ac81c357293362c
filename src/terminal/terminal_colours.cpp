#include "terminal/terminal_colours.hpp"

namespace pc {
namespace {

TerminalStyle ColourStyle(int fore, int back, TerminalPalette palette) {
  TerminalStyle style;
  if (palette == TerminalPalette::kSixteen) {
    style.foreground = AnsiColour(fore);
    style.background = AnsiColour(back);
  } else {
    // Eight colours: bright text becomes bold; a bright background cannot be shown.
    style.foreground = AnsiColour(fore & 7);
    style.bold = (fore & 8) != 0;
    style.background = AnsiColour(back & 7);
  }
  return style;
}

// The colours of an attribute, bit 7 taken as blinking or as a bright background.
struct Colours {
  int fore, back;
  bool blink;
};

Colours ColoursOf(std::uint8_t attribute, bool blinkEnabled) {
  Colours colours{attribute & 0x0F, (attribute >> 4) & 0x07, false};
  if ((attribute & 0x80) != 0) {
    if (blinkEnabled) {
      colours.blink = true;
    } else {
      colours.back |= 8;
    }
  }
  return colours;
}

// Light grey, white and the bright colours but dark grey: a monochrome display shows text on
// them in reverse video.
bool LightBackground(int pcColour) {
  return pcColour == 7 || pcColour > 8;
}

// What a monochrome display shows: reverse video on a light background, and for black text on
// any other colour, so that the text stays dark on the lit cell; else normal text, bright for a
// bright colour (dark grey, the dimmest, stays normal), underlined for blue on black.
TerminalStyle MonochromeStyle(int fore, int back) {
  TerminalStyle style;
  if (LightBackground(back) || (fore == 0 && back != 0)) {
    style.reverse = true;
  } else {
    style.bold = fore > 8;
    style.underline = (fore & 7) == 1 && back == 0;
  }
  return style;
}

}  // namespace

TerminalPalette PaletteForColours(int colours) {
  if (colours >= 16) return TerminalPalette::kSixteen;
  if (colours >= 8) return TerminalPalette::kEight;
  return TerminalPalette::kMonochrome;
}

bool ColoursRefused(const char* noColour) {
  return noColour != nullptr && *noColour != '\0';
}

int AnsiColour(int pcColour) {
  // Red and blue trade places: the PC's bit 0 is blue, ANSI's bit 0 is red.
  int low = pcColour & 7;
  int swapped = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
  return (pcColour & 8) | swapped;
}

TerminalStyle StyleForAttribute(std::uint8_t attribute, AttributeContext context) {
  Colours colours = ColoursOf(attribute, context.blinkEnabled);
  TerminalStyle style = context.palette == TerminalPalette::kMonochrome
                            ? MonochromeStyle(colours.fore, colours.back)
                            : ColourStyle(colours.fore, colours.back, context.palette);
  style.blink = colours.blink;
  return style;
}

bool GlyphShown(std::uint8_t attribute, AttributeContext context) {
  if (context.palette != TerminalPalette::kMonochrome) {
    TerminalStyle style = StyleForAttribute(attribute, context);
    return style.foreground != style.background || style.bold;
  }
  Colours colours = ColoursOf(attribute, context.blinkEnabled);
  return colours.fore != colours.back;
}

bool BackgroundShowsText(const TerminalStyle& style, TerminalPalette palette) {
  if (style.blink || style.reverse || style.underline) return false;
  switch (palette) {
    case TerminalPalette::kSixteen:
      return true;
    case TerminalPalette::kEight:
      // Bold text is shown bright, a colour no background of eight takes.
      return style.foreground < 8 && !style.bold;
    case TerminalPalette::kMonochrome:
      return false;
  }
  return false;
}

std::string SgrForStyle(const TerminalStyle& style, TerminalPalette palette) {
  std::string sgr = "\x1b[0";
  if (style.bold) sgr += ";1";
  if (style.blink) sgr += ";5";
  if (style.reverse) sgr += ";7";
  if (style.underline) sgr += ";4";
  if (palette != TerminalPalette::kMonochrome) {
    auto colour = [&](int ansi, int normalBase, int brightBase) {
      sgr += ';' + std::to_string(ansi < 8 ? normalBase + ansi : brightBase + ansi - 8);
    };
    colour(style.foreground, 30, 90);
    colour(style.background, 40, 100);
  }
  return sgr + 'm';
}

std::string SgrChange(const TerminalStyle& from, const TerminalStyle& to, TerminalPalette palette) {
  std::string parameters;
  auto add = [&](int number) {
    if (!parameters.empty()) parameters += ';';
    parameters += std::to_string(number);
  };
  // 22, 25, 27 and 24 end bold, blink, reverse and underline alone, where a reset would end the
  // colours too.
  if (from.bold != to.bold) add(to.bold ? 1 : 22);
  if (from.blink != to.blink) add(to.blink ? 5 : 25);
  if (from.reverse != to.reverse) add(to.reverse ? 7 : 27);
  if (from.underline != to.underline) add(to.underline ? 4 : 24);
  if (palette != TerminalPalette::kMonochrome) {
    auto colour = [](int ansi, int normalBase, int brightBase) {
      return ansi < 8 ? normalBase + ansi : brightBase + ansi - 8;
    };
    if (from.foreground != to.foreground) add(colour(to.foreground, 30, 90));
    if (from.background != to.background) add(colour(to.background, 40, 100));
  }
  return parameters.empty() ? std::string() : "\x1b[" + parameters + 'm';
}

}  // namespace pc
