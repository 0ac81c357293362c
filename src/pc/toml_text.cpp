/*
 * Checks and thins out TOML text ahead of parsing. One pass finds the first character in the
 * refused range and its position; the other empties plain comment lines but keeps their line
 * breaks, so line numbers still match the file.
 */
#include "pc/toml_text.hpp"

#include <cstdio>

#include "pc/cp437.hpp"

namespace pc {
namespace {

constexpr char32_t kFirstUnreadable = 0xFB26;
constexpr char32_t kLastUnreadable = 0xFEFE;

// Blanks and tabs, then # and printable ASCII up to the line's end. Anything else is left for
// the parser to accept or report.
bool IsPlainCommentLine(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || line[start] != '#') return false;
  for (char c : line.substr(start)) {
    // Bytes from 0x80 up fail this whether char is signed (below 0x20) or unsigned (above 0x7E).
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return false;
  }
  return true;
}

}  // namespace

std::string UnreadableCharacter::Describe() const {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return std::string("the character ") + name + " cannot be read; remove it";
}

std::optional<UnreadableCharacter> FindUnreadableCharacter(std::string_view text) {
  UnreadableCharacter at;
  for (std::size_t i = 0; i < text.size();) {
    char32_t character = static_cast<unsigned char>(text[i]);
    if (character < 0x80) {
      ++i;  // ASCII, most of a file, needs no decoding
    } else if (std::optional<char32_t> decoded = DecodeUtf8(text, i)) {
      // DecodeUtf8 has moved i past the whole character, so column counts characters, not bytes.
      character = *decoded;
    } else {
      ++i;  // not UTF-8: the parser's to report
      ++at.column;
      continue;
    }
    if (character >= kFirstUnreadable && character <= kLastUnreadable) {
      at.character = character;
      return at;
    }
    if (character == U'\n') {
      ++at.line;
      at.column = 1;
    } else {
      ++at.column;
    }
  }
  return std::nullopt;
}

std::string WithoutCommentLines(std::string_view text) {
  // Inside a multi-line string a line starting with # is content, so text with either triple quote
  // is returned whole.
  if (text.find(R"(""")") != std::string_view::npos || text.find("'''") != std::string_view::npos) {
    return std::string(text);
  }
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end;
    std::string_view line = text.substr(start, end - start);
    bool crlf = !line.empty() && line.back() == '\r';
    if (crlf) line.remove_suffix(1);
    if (IsPlainCommentLine(line)) {
      if (crlf) kept += '\r';
    } else {
      kept.append(text.substr(start, end - start));
    }
    if (end < text.size()) kept += '\n';
    // After a last line without a newline this is size + 1, which ends the loop.
    start = end + 1;
  }
  return kept;
}

}  // namespace pc
