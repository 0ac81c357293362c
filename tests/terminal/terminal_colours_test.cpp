#include "terminal/terminal_colours.hpp"

#include <gtest/gtest.h>

namespace pc {
namespace {

constexpr auto k16 = TerminalPalette::kSixteen;
constexpr auto k8 = TerminalPalette::kEight;
constexpr auto kMono = TerminalPalette::kMonochrome;

TEST(TerminalColours, PcOrderBecomesAnsiOrder) {
  // black blue green cyan red magenta brown grey, then the bright ones
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int colour = 0; colour < 16; ++colour) EXPECT_EQ(AnsiColour(colour), expected[colour]);
}

struct StyleCase {
  const char* what;
  std::uint8_t attribute;
  AttributeContext context;
  TerminalStyle style;
};

TEST(TerminalColours, AttributeTable) {
  const StyleCase cases[] = {
      // Colour, sixteen colours.
      {"white on blue", 0x1F, {true, k16}, {15, 4}},
      {"yellow on red", 0x4E, {true, k16}, {11, 1}},
      {"grey on black", 0x07, {true, k16}, {7, 0}},
      {"bit 7 blinks", 0x9F, {true, k16}, {15, 4, false, true}},
      {"bit 7 brightens", 0x9F, {false, k16}, {15, 12}},
      // Colour, eight colours: bright text is bold, a bright background is lost.
      {"8: yellow on blue", 0x1E, {true, k8}, {3, 4, true}},
      {"8: bit 7 brightens", 0xC1, {false, k8}, {4, 1}},
      {"8: bit 7 blinks", 0xC1, {true, k8}, {4, 1, false, true}},
      // No colours at all, or none used: a monochrome display's attributes.
      {"mono normal", 0x07, {true, kMono}, {}},
      {"mono reverse", 0x70, {true, kMono}, {7, 0, false, false, true}},
      {"mono reverse on white", 0xF0, {false, kMono}, {7, 0, false, false, true}},
      {"mono bright", 0x0F, {true, kMono}, {7, 0, true}},
      {"mono dark grey stays normal", 0x08, {true, kMono}, {}},
      {"mono blink", 0x87, {true, kMono}, {7, 0, false, true}},
      {"mono blue on black is underlined", 0x01, {true, kMono}, {7, 0, false, false, false, true}},
      {"mono bright blue on black", 0x09, {true, kMono}, {7, 0, true, false, false, true}},
      {"mono white on blue", 0x1F, {true, kMono}, {7, 0, true}},
      {"mono blue on blue", 0x19, {true, kMono}, {7, 0, true}},
      {"mono black on cyan", 0x30, {true, kMono}, {7, 0, false, false, true}},
      {"mono bright yellow background", 0xE1, {false, kMono}, {7, 0, false, false, true}},
  };
  for (const StyleCase& c : cases) {
    TerminalStyle got = StyleForAttribute(c.attribute, c.context);
    EXPECT_EQ(got, c.style) << c.what << ": got " << got.foreground << " on " << got.background
                            << " bold " << got.bold << " blink " << got.blink << " reverse "
                            << got.reverse << " underline " << got.underline;
  }
}

TEST(TerminalColours, SgrSequences) {
  EXPECT_EQ(SgrForStyle({15, 4}, k16), "\x1b[0;97;44m");
  EXPECT_EQ(SgrForStyle({7, 12}, k16), "\x1b[0;37;104m");
  EXPECT_EQ(SgrForStyle({3, 4, true, true}, k8), "\x1b[0;1;5;33;44m");
  EXPECT_EQ(SgrForStyle({7, 0, false, false, true}, kMono), "\x1b[0;7m");
  EXPECT_EQ(SgrForStyle({15, 4, true, false, false, true}, kMono), "\x1b[0;1;4m");
  // From one look to the next: only what differs, each attribute ended on its own.
  EXPECT_EQ(SgrChange({15, 4}, {15, 4}, k16), "");
  EXPECT_EQ(SgrChange({11, 4}, {4, 4}, k16), "\x1b[34m");
  EXPECT_EQ(SgrChange({7, 4}, {4, 7}, k16), "\x1b[34;47m");
  EXPECT_EQ(SgrChange({3, 4, true, true}, {3, 4}, k8), "\x1b[22;25m");
  EXPECT_EQ(SgrChange({7, 0}, {7, 0, true, false, true}, kMono), "\x1b[1;7m");
  EXPECT_EQ(SgrChange({7, 0, false, false, true}, {1, 2}, kMono), "\x1b[27m");
  EXPECT_EQ(SgrChange({7, 0, true}, {7, 0, false, false, false, true}, kMono), "\x1b[22;4m");
}

TEST(TerminalColours, ABackgroundShowsTheTextColourWhereThePaletteHasIt) {
  const struct {
    TerminalStyle style;
    TerminalPalette palette;
    bool shown;
  } cases[] = {
      {{11, 4}, k16, true},                      // a bright colour: backgrounds 100..107
      {{3, 4}, k8, true},                        // eight colours, not bold
      {{3, 4, true}, k8, false},                 // bold text is bright: no background is
      {{11, 4, false, true}, k16, false},        // a blinking block comes and goes, a blank not
      {{7, 0, false, false, true}, k16, false},  // reverse video swaps the two colours
      {{7, 0}, kMono, false},                    // no colours at all
      {{7, 1, false, false, false, true}, k16, false},  // an underlined blank shows the line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BackgroundShowsText(c.style, c.palette), c.shown)
        << c.style.foreground << " bold " << c.style.bold << " blink " << c.style.blink
        << " reverse " << c.style.reverse << " palette " << static_cast<int>(c.palette);
  }
}

// Text in its background's colour: a monochrome display shows nothing of it, a terminal in
// colours draws it in that colour, as a blank would look; bold text may be brightened.
TEST(TerminalColours, AGlyphInItsBackgroundsColourIsHidden) {
  struct Case {
    std::uint8_t attribute;
    AttributeContext context;
    bool shown;
  };
  for (const Case& test : {Case{0x00, {true, kMono}, false},
                           {0x77, {true, kMono}, false},
                           {0xFF, {false, kMono}, false},  // white on a bright grey: white
                           {0x78, {true, kMono}, true},
                           {0x07, {true, kMono}, true},
                           {0x11, {true, k16}, false},
                           {0x91, {true, k16}, false},  // blinking blue on blue
                           {0x91, {false, k16}, true},  // blue on light blue
                           {0x99, {false, k16}, false},
                           {0x19, {true, k16}, true},
                           {0x11, {true, k8}, false},
                           {0x91, {false, k8}, false},  // eight colours show light blue as blue
                           {0x19, {true, k8}, true},    // bold: some terminals brighten it
                           {0x99, {false, k8}, true}}) {
    EXPECT_EQ(GlyphShown(test.attribute, test.context), test.shown)
        << int{test.attribute} << " palette " << static_cast<int>(test.context.palette) << " blink "
        << test.context.blinkEnabled;
  }
}

TEST(TerminalColours, PaletteFromTheColourCount) {
  EXPECT_EQ(PaletteForColours(-1), kMono);
  EXPECT_EQ(PaletteForColours(8), k8);
  EXPECT_EQ(PaletteForColours(256), k16);
}

TEST(TerminalColours, NoColourSetAndNotEmptyRefusesColours) {
  EXPECT_FALSE(ColoursRefused(nullptr));
  EXPECT_FALSE(ColoursRefused(""));
  EXPECT_TRUE(ColoursRefused("1"));
  EXPECT_TRUE(ColoursRefused("0"));  // any value: the variable's presence is what counts
}

}  // namespace
}  // namespace pc
