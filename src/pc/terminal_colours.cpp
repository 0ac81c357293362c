#include "pc/terminal_colours.hpp"

#include <array>

namespace pc {
namespace {

// Shades of grey for the black-and-white display, dark to light.
enum Shade { kBlack, kDarkGrey, kLightGrey, kWhite };

// Text: the bright colours are white, the others light grey, as a monochrome monitor shows
// them; black and dark grey keep their own shade.
Shade ForegroundShade(int pcColour) {
  if (pcColour == 0) return kBlack;
  if (pcColour == 8) return kDarkGrey;
  return pcColour < 8 ? kLightGrey : kWhite;
}

// Backgrounds (bright ones included, when bit 7 brightens them): light grey and white stay
// light, every other colour is a dark shade, so light text on blue stays readable.
Shade BackgroundShade(int pcColour) {
  if (pcColour == 0) return kBlack;
  if (pcColour == 15) return kWhite;
  if (pcColour == 7 || pcColour > 8) return kLightGrey;
  return kDarkGrey;
}

TerminalStyle GreyStyle(int fore, int back, TerminalPalette palette) {
  Shade text = ForegroundShade(fore);
  Shade ground = BackgroundShade(back);
  if (fore == back) {
    text = ground;  // the same colour on itself hides the text, as it does on the PC
  } else if (text == ground) {
    // Two different colours on one shade would hide the text: move it to the far side.
    text = ground <= kDarkGrey ? kWhite : kBlack;
  }
  TerminalStyle style;
  if (palette == TerminalPalette::kSixteen) {
    constexpr std::array<int, 4> kAnsi{0, 8, 7, 15};
    style.foreground = kAnsi[text];
    style.background = kAnsi[ground];
  } else {
    style.foreground = text <= kDarkGrey ? 0 : 7;
    style.bold = text == kDarkGrey || text == kWhite;
    style.background = ground <= kDarkGrey ? 0 : 7;
  }
  return style;
}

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

TerminalStyle MonochromeStyle(int fore, int back) {
  TerminalStyle style;
  style.bold = (fore & 8) != 0;
  style.reverse = (back & 7) != 0;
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
  int fore = attribute & 0x0F;
  int back = (attribute >> 4) & 0x07;
  bool blink = false;
  if ((attribute & 0x80) != 0) {
    if (context.blinkEnabled) {
      blink = true;
    } else {
      back |= 8;
    }
  }
  TerminalStyle style;
  if (context.palette == TerminalPalette::kMonochrome) {
    style = MonochromeStyle(fore, back);
  } else if (context.blackWhite) {
    style = GreyStyle(fore, back, context.palette);
  } else {
    style = ColourStyle(fore, back, context.palette);
  }
  style.blink = blink;
  return style;
}

bool BackgroundShowsText(const TerminalStyle& style, TerminalPalette palette) {
  if (style.blink || style.reverse) return false;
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
  // 22, 25 and 27 end bold, blink and reverse alone, where a reset would end the colours too.
  if (from.bold != to.bold) add(to.bold ? 1 : 22);
  if (from.blink != to.blink) add(to.blink ? 5 : 25);
  if (from.reverse != to.reverse) add(to.reverse ? 7 : 27);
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
