#include "pc/toml_text.hpp"

#include <cstdio>

#include "pc/cp437.hpp"

namespace pc {
namespace {

constexpr char32_t kFirstUnreadable = 0xFB26;
constexpr char32_t kLastUnreadable = 0xFEFE;

}  // namespace

std::string UnreadableCharacter::Describe() const {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return std::string("the character ") + name + " cannot be read; remove it";
}

std::optional<UnreadableCharacter> FindUnreadableCharacter(std::string_view text) {
  UnreadableCharacter at;
  for (std::size_t i = 0; i < text.size();) {
    std::optional<char32_t> character = DecodeUtf8(text, i);
    if (!character) {
      ++i;  // not UTF-8: the parser's to report
      ++at.column;
      continue;
    }
    if (*character >= kFirstUnreadable && *character <= kLastUnreadable) {
      at.character = *character;
      return at;
    }
    if (*character == U'\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return std::nullopt;
}

}  // namespace pc
