#include "base/cp437.hpp"

#include <algorithm>

namespace pc {
namespace {

constexpr std::u32string_view kGlyphs =
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"   // 00
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"   // 10
    U" !\"#$%&'()*+,-./"  // 20
    U"0123456789:;<=>?"   // 30
    U"@ABCDEFGHIJKLMNO"   // 40
    U"PQRSTUVWXYZ[\\]^_"  // 50
    U"`abcdefghijklmno"   // 60
    U"pqrstuvwxyz{|}~⌂"   // 70
    U"ÇüéâäàåçêëèïîìÄÅ"   // 80
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"   // 90
    U"áíóúñÑªº¿⌐¬½¼¡«»"   // A0
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"   // B0
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"   // C0
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"   // D0
    U"αßΓπΣσµτΦΘΩδ∞φε∩"   // E0
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ";  // F0
// The lookups index with whatever byte they get and check nothing, so each table must hold exactly
// 256 entries.
static_assert(kGlyphs.size() == 256);

constexpr std::string_view kAscii =
    " oo*******o*****"   // 00
    "><|!PS_|^v><L-^v"   // 10
    " !\"#$%&'()*+,-./"  // 20
    "0123456789:;<=>?"   // 30
    "@ABCDEFGHIJKLMNO"   // 40
    "PQRSTUVWXYZ[\\]^_"  // 50
    "`abcdefghijklmno"   // 60
    "pqrstuvwxyz{|}~^"   // 70
    "CueaaaaceeeiiiAA"   // 80
    "EaAooouuyOUcLYPf"   // 90
    "aiounNao?--%%!<>"   // A0
    ":##|++++++|+++++"   // B0
    "++++-++++++++=++"   // C0
    "+++++++++++#####"   // D0
    "aBGpSsutFTOd8fen"   // E0
    "=+><()/~o..vn2# ";  // F0
static_assert(kAscii.size() == 256);

constexpr char32_t kNoBreakSpace = U'\u00A0';

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  return kGlyphs[byte];
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
  // Returning ASCII before the search keeps control codes at their own value: U+000A gives 0x0A,
  // and so does the picture ◙, which the search finds at that index.
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  if (character == kNoBreakSpace) return 0xFF;
  // Searched from 0x01 so that a blank is 0x20, never the 0x00 that also shows as one.
  auto found = std::find(kGlyphs.begin() + 1, kGlyphs.end() - 1, character);
  if (found == kGlyphs.end() - 1) return std::nullopt;
  return static_cast<std::uint8_t>(found - kGlyphs.begin());
}

char Cp437ToAscii(std::uint8_t byte) {
  return kAscii[byte];
}

void AppendUtf8(std::string& out, char32_t character) {
  auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    // Each continuation byte carries six bits and the lead byte the rest: U+2500 (─) becomes E2 94
    // 80.
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

// The caller must keep `at` below text.size(), since the lead byte is read before any length
// check.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  if (lead < 0x80) {  // ASCII, nearly all of the text DARO reads
    ++at;
    return lead;
  }
  std::size_t length = (lead >> 5) == 0x6    ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  // Drops the length marker from the lead byte: the mask is 0x1F, 0x0F or 0x07 for two, three or
  // four bytes.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = byte(at + i);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by sequence length. C0 AF would decode to 0x2F, below the 0x80 that two bytes must
  // reach, so it is refused as overlong.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return std::nullopt;
  }
  at += length;
  return code;
}

std::string Utf8ToCp437(std::string_view text, char replacement) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    std::optional<char32_t> code = DecodeUtf8(text, at);
    if (!code) {
      // A failed decode leaves `at` in place, so this step is what keeps the loop moving. Going on
      // by a single byte means that a cut-off E2 94 yields two replacements, whereas a valid
      // character without a byte yields one.
      ++at;
      bytes += replacement;
      continue;
    }
    std::optional<std::uint8_t> byte = UnicodeToCp437(*code);
    bytes += byte ? static_cast<char>(*byte) : replacement;
  }
  return bytes;
}

}  // namespace pc
