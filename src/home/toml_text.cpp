#include "home/toml_text.hpp"

#include <algorithm>
#include <cstdio>

#include "base/cp437.hpp"

namespace pc {
namespace {

using Problem = UnreadableCharacter::Problem;

bool IsNeverReadable(char32_t c) {
  return c >= 0xFB26 && c <= 0xFEFE;
}

// The characters for which the parser's whitespace test reaches its unreachable place.
bool FailsWhitespaceTest(char32_t c) {
  return (c >= 0xA1 && c <= 0x499) || (c >= 0x2C5E && c <= 0x3057 && c != 0x3000) ||
         IsNeverReadable(c);
}

// What the parser skips after a backslash that continues a line: its horizontal whitespace,
// which takes in some beyond ASCII, and line breaks.
bool IsSkippedAfterContinuation(char32_t c) {
  switch (c) {
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x202F:
    case 0x205F:
    case 0x2060:
    case 0x3000:
    case 0xFEFF:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200B;
  }
}

// Follows the text as the parser reads it, as far as it matters for the characters it tests
// for whitespace. Past a syntax error it may be wrong; the parser stops there.
class TomlReading {
 public:
  // Reads `c`, which begins `rest`; gives the problem it is for the parser, if any, and the bytes
  // of `rest` it takes (more than c's own when it opens or closes a string with several quotes).
  std::optional<Problem> Read(char32_t c, std::string_view rest, std::size_t& taken) {
    switch (place_) {
      case Place::kBare:
        return ReadBare(c, rest, taken);
      case Place::kComment:
        if (c == U'\n') place_ = Place::kBare;
        return std::nullopt;
      case Place::kBasicString:
        ReadBasicString(c);
        return std::nullopt;
      case Place::kLiteralString:
        if (c == U'\'' || c == U'\n') place_ = Place::kBare;
        return std::nullopt;
      case Place::kMultiLineBasicString:
        return ReadMultiLineBasicString(c, rest, taken);
      case Place::kMultiLineLiteralString:
        if (c == U'\'') taken = CloseMultiLine(rest, U'\'');
        return std::nullopt;
    }
    return std::nullopt;
  }

 private:
  enum class Place {
    kBare,  // keys, values other than strings, brackets, whitespace
    kComment,
    kBasicString,
    kLiteralString,
    kMultiLineBasicString,
    kMultiLineLiteralString,
  };
  // What a backslash in a basic string does to the characters after it.
  enum class Backslash { kNone, kJustSeen, kContinuesLine };

  std::optional<Problem> ReadBare(char32_t c, std::string_view rest, std::size_t& taken) {
    if (c > 0x7F) return Problem::kOutsideStrings;
    bool opensMultiLine = rest.starts_with(c == U'"' ? R"(""")" : "'''");
    if (c == U'#') {
      place_ = Place::kComment;
    } else if (c == U'"') {
      place_ = opensMultiLine ? Place::kMultiLineBasicString : Place::kBasicString;
    } else if (c == U'\'') {
      place_ = opensMultiLine ? Place::kMultiLineLiteralString : Place::kLiteralString;
    }
    if ((c == U'"' || c == U'\'') && opensMultiLine) taken = 3;
    return std::nullopt;
  }

  void ReadBasicString(char32_t c) {
    bool escaped = backslash_ == Backslash::kJustSeen;
    backslash_ = Backslash::kNone;
    if (c == U'\n' || (c == U'"' && !escaped)) {
      place_ = Place::kBare;  // a string left open at the end of its line is the parser's to report
    } else if (c == U'\\' && !escaped) {
      backslash_ = Backslash::kJustSeen;
    }
  }

  std::optional<Problem> ReadMultiLineBasicString(char32_t c, std::string_view rest,
                                                  std::size_t& taken) {
    if (backslash_ == Backslash::kJustSeen) {
      if (FailsWhitespaceTest(c)) return Problem::kAfterBackslash;
      // the character escaped, or the whitespace that begins a line's continuation
      backslash_ = IsSkippedAfterContinuation(c) ? Backslash::kContinuesLine : Backslash::kNone;
      return std::nullopt;
    }
    if (backslash_ == Backslash::kContinuesLine) {
      if (FailsWhitespaceTest(c)) return Problem::kBeginsContinuedLine;
      if (IsSkippedAfterContinuation(c)) return std::nullopt;
      backslash_ = Backslash::kNone;
    }
    if (c == U'\\') backslash_ = Backslash::kJustSeen;
    if (c == U'"') taken = CloseMultiLine(rest, U'"');
    return std::nullopt;
  }

  // Three quotes or more end a multi-line string, the first two of five being its own; one or
  // two are part of it.
  std::size_t CloseMultiLine(std::string_view rest, char32_t quote) {
    std::size_t quotes = std::min(rest.find_first_not_of(static_cast<char>(quote)), rest.size());
    if (quotes >= 3) {
      place_ = Place::kBare;
      return std::min<std::size_t>(quotes, 5);
    }
    return quotes;
  }

  Place place_ = Place::kBare;
  Backslash backslash_ = Backslash::kNone;
};

bool IsAscii(std::string_view text) {
  unsigned char seen = 0;  // every byte OR-ed, a loop the compiler makes wide
  for (char c : text) seen |= static_cast<unsigned char>(c);
  return seen < 0x80;
}

bool IsUtf8(std::string_view text) {
  if (IsAscii(text)) return true;
  for (std::size_t at = 0; at < text.size();) {
    if (!DecodeUtf8(text, at)) return false;
  }
  return true;
}

// Printable ASCII and tabs: a comment the parser accepts. Anything else is left for it to accept
// or report.
bool IsPlainCommentText(std::string_view comment) {
  return std::all_of(comment.begin(), comment.end(),
                     [](char c) { return c == '\t' || (c >= 0x20 && c <= 0x7E); });
}

// Blanks and tabs, then # and a plain comment up to the line's end.
bool IsPlainCommentLine(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t");
  return start != std::string_view::npos && line[start] == '#' &&
         IsPlainCommentText(line.substr(start));
}

// A line with the text of its plain comment dropped and its # kept: the parser stops at the # as
// before, and what it reads up to the line's break is skipped as a comment. A # after a quote may
// lie in a string, so such a line is kept whole.
std::string_view WithoutCommentText(std::string_view line) {
  std::size_t hash = line.find_first_of("#\"'");
  if (hash == std::string_view::npos || line[hash] != '#') return line;
  if (!IsPlainCommentText(line.substr(hash + 1))) return line;
  return line.substr(0, hash + 1);
}

}  // namespace

std::string UnreadableCharacter::Describe() const {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  std::string text = std::string("the character ") + name;
  switch (problem) {
    case Problem::kNeverReadable:
      return text + " cannot be read; remove it";
    case Problem::kOutsideStrings:
      return text + " may stand only in a quoted string or a comment";
    case Problem::kAfterBackslash:
      return text + " cannot follow a backslash";
    case Problem::kBeginsContinuedLine:
      return text + " cannot begin a line continued by a backslash; write it as \\u" + (name + 2);
  }
  return text;
}

std::optional<UnreadableCharacter> FindUnreadableCharacter(std::string_view text) {
  // Every character the parser cannot read lies beyond ASCII, and most machine.toml files hold
  // none: they need not be followed as the parser reads them.
  if (IsAscii(text)) return std::nullopt;
  TomlReading reading;
  UnreadableCharacter at;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t start = i;
    std::optional<char32_t> character = DecodeUtf8(text, i);
    if (!character) {
      ++i;  // not UTF-8: the parser's to report
      ++at.column;
      continue;
    }
    std::size_t ownBytes = i - start;
    std::size_t taken = ownBytes;
    std::optional<Problem> problem = IsNeverReadable(*character)
                                         ? Problem::kNeverReadable
                                         : reading.Read(*character, text.substr(start), taken);
    if (problem) {
      at.character = *character;
      at.problem = *problem;
      return at;
    }
    i = start + taken;
    if (*character == U'\n') {
      ++at.line;
      at.column = 1;
    } else {
      at.column += 1 + static_cast<int>(taken - ownBytes);  // quotes taken with it are ASCII
    }
  }
  return std::nullopt;
}

std::string WithoutComments(std::string_view text) {
  // The parser decodes ahead of where it reads, so bytes that are not UTF-8 may be reported
  // before a fault that lies earlier, and sooner in a shorter text.
  if (!IsUtf8(text) || text.find(R"(""")") != std::string_view::npos ||
      text.find("'''") != std::string_view::npos) {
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
    // The last line is kept whole: the parser places an error at the end by the last character.
    if (end + 1 < text.size()) {
      line = IsPlainCommentLine(line) ? std::string_view() : WithoutCommentText(line);
    }
    kept.append(line);
    if (crlf) kept += '\r';
    if (end < text.size()) kept += '\n';
    start = end + 1;
  }
  return kept;
}

}  // namespace pc
