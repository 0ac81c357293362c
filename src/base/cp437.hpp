#pragma once
// Code page 437, the character set of the PC's text screen, and its way to a Unicode terminal.
// Video memory and DARO's files hold code page 437 bytes; they are converted only here, on the
// way to the terminal and back from the keyboard.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The glyph the PC shows for a byte. Bytes 0x00..0x1F and 0x7F are the PC's pictures (☺ ♥ ⌂
// ...), not control characters; 0x00 and 0xFF show as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte whose glyph is `character`; plain ASCII (0x00..0x7F) maps to itself, a no-break
// space to 0xFF. Nothing for characters that code page 437 lacks.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// A plain ASCII stand-in for a byte's glyph, for terminals that cannot show the glyph in one
// cell: + - | = for the lines and corners, # for the blocks, the base letter for an accented one.
char Cp437ToAscii(std::uint8_t byte);

// Appends the UTF-8 form of `character`.
void AppendUtf8(std::string& out, char32_t character);

// Code page 437 text as UTF-8 glyphs.
std::string Cp437ToUtf8(std::string_view text);

// The code point of the UTF-8 sequence at `at`, which moves past it; nothing for a sequence
// that is not valid UTF-8 (overlong forms and surrogates included), leaving `at` as it was.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at);

// Text typed on a UTF-8 terminal as code page 437 bytes; an invalid byte, or a character that
// code page 437 lacks, becomes `replacement`.
std::string Utf8ToCp437(std::string_view text, char replacement = '?');

}  // namespace pc
