#include "pc/terminal_colours.hpp"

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
      {"white on blue", 0x1F, {true, false, k16}, {15, 4}},
      {"yellow on red", 0x4E, {true, false, k16}, {11, 1}},
      {"grey on black", 0x07, {true, false, k16}, {7, 0}},
      {"bit 7 blinks", 0x9F, {true, false, k16}, {15, 4, false, true}},
      {"bit 7 brightens", 0x9F, {false, false, k16}, {15, 12}},
      // Colour, eight colours: bright text is bold, a bright background is lost.
      {"8: yellow on blue", 0x1E, {true, false, k8}, {3, 4, true}},
      {"8: bit 7 brightens", 0xC1, {false, false, k8}, {4, 1}},
      {"8: bit 7 blinks", 0xC1, {true, false, k8}, {4, 1, false, true}},
      // Black and white, grey shades.
      {"bw grey on black", 0x07, {true, true, k16}, {7, 0}},
      {"bw bright on black", 0x0F, {true, true, k16}, {15, 0}},
      {"bw dark grey", 0x08, {true, true, k16}, {8, 0}},
      {"bw reverse", 0x70, {true, true, k16}, {0, 7}},
      {"bw white on blue", 0x1F, {true, true, k16}, {15, 8}},
      {"bw grey on blue", 0x17, {true, true, k16}, {7, 8}},
      {"bw blue on grey stays readable", 0x71, {true, true, k16}, {0, 7}},
      {"bw green on red", 0x42, {true, true, k16}, {7, 8}},
      {"bw dark grey on blue stays readable", 0x18, {true, true, k16}, {15, 8}},
      {"bw same colour stays hidden", 0x11, {true, true, k16}, {8, 8}},
      {"bw bit 7 brightens", 0x80, {false, true, k16}, {0, 8}},
      {"bw bit 7 blinks", 0xF0, {true, true, k16}, {0, 7, false, true}},
      {"bw 8: bright on black", 0x0F, {true, true, k8}, {7, 0, true}},
      {"bw 8: reverse", 0x70, {true, true, k8}, {0, 7}},
      {"bw 8: white on blue", 0x1F, {true, true, k8}, {7, 0, true}},
      // No colours at all.
      {"mono reverse", 0x70, {true, false, kMono}, {7, 0, false, false, true}},
      {"mono bright", 0x0F, {true, true, kMono}, {7, 0, true}},
      {"mono blink", 0x87, {true, false, kMono}, {7, 0, false, true}},
  };
  for (const StyleCase& c : cases) {
    TerminalStyle got = StyleForAttribute(c.attribute, c.context);
    EXPECT_EQ(got, c.style) << c.what << ": got " << got.foreground << " on " << got.background
                            << " bold " << got.bold << " blink " << got.blink << " reverse "
                            << got.reverse;
  }
}

TEST(TerminalColours, SgrSequences) {
  EXPECT_EQ(SgrForStyle({15, 4}, k16), "\x1b[0;97;44m");
  EXPECT_EQ(SgrForStyle({7, 12}, k16), "\x1b[0;37;104m");
  EXPECT_EQ(SgrForStyle({3, 4, true, true}, k8), "\x1b[0;1;5;33;44m");
  EXPECT_EQ(SgrForStyle({7, 0, false, false, true}, kMono), "\x1b[0;7m");
  // From one look to the next: only what differs, each attribute ended on its own.
  EXPECT_EQ(SgrChange({15, 4}, {15, 4}, k16), "");
  EXPECT_EQ(SgrChange({11, 4}, {4, 4}, k16), "\x1b[34m");
  EXPECT_EQ(SgrChange({7, 4}, {4, 7}, k16), "\x1b[34;47m");
  EXPECT_EQ(SgrChange({3, 4, true, true}, {3, 4}, k8), "\x1b[22;25m");
  EXPECT_EQ(SgrChange({7, 0}, {7, 0, true, false, true}, kMono), "\x1b[1;7m");
  EXPECT_EQ(SgrChange({7, 0, false, false, true}, {1, 2}, kMono), "\x1b[27m");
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
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BackgroundShowsText(c.style, c.palette), c.shown)
        << c.style.foreground << " bold " << c.style.bold << " blink " << c.style.blink
        << " reverse " << c.style.reverse << " palette " << static_cast<int>(c.palette);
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
