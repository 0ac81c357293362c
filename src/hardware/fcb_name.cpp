/*
 * Converts file names and volume labels to the blank-padded fields of a DOS file control block and
 * back. ParseFcbName makes a pattern from typed text, EntryFcbName and LabelFcbName make
 * candidates from what a drive holds, Matches compares the two, and FoundName turns a candidate
 * into text again.
 */
#include "hardware/fcb_name.hpp"

#include <algorithm>

namespace pc {
namespace {

constexpr std::size_t kNameWidth = 8;
constexpr std::size_t kExtensionWidth = 3;

constexpr std::string_view kSeparators = ":.;,=+ \t";
constexpr std::string_view kTerminators = ".\"/\\[]:|<>+=;, \t";

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// `blanksInName` lets only the space through; a tab is below 0x20 and still ends the field.
bool EndsField(char c, bool blanksInName) {
  if (static_cast<unsigned char>(c) < 0x20) return true;
  if (c == ' ' && blanksInName) return false;
  return kTerminators.find(c) != std::string_view::npos;
}

// Reads one field from `at` on and leaves `at` at the character that ended it.
std::string ParseField(std::string_view text, std::size_t& at, std::size_t width,
                       bool blanksInName) {
  std::string field;
  // Runs on past a full field so that `at` reaches the real end: "LONGFILENAME.TXT" gives
  // LONGFILE, and the '.' is still found.
  for (; at < text.size() && !EndsField(text[at], blanksInName); ++at) {
    if (field.size() >= width) continue;
    if (text[at] == '*') {
      field.resize(width, '?');
    } else {
      field.push_back(Upper(text[at]));
    }
  }
  field.resize(width, ' ');
  return field;
}

std::string UpToBlank(const std::string& field) {
  return field.substr(0, field.find(' '));
}

std::string Padded(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, std::min(width, text.size())));
  std::transform(field.begin(), field.end(), field.begin(), Upper);
  field.resize(width, ' ');
  return field;
}

}  // namespace

// Drives are not compared, and a '?' is a wildcard only in this object, not in `entry`.
bool FcbName::Matches(const FcbName& entry) const {
  std::string pattern = name + extension;
  std::string candidate = entry.name + entry.extension;
  return std::equal(pattern.begin(), pattern.end(), candidate.begin(), candidate.end(),
                    [](char p, char c) { return p == '?' || p == c; });
}

FcbName ParseFcbName(std::string_view text, bool blanksInName) {
  FcbName parsed;
  std::size_t at = 0;
  while (at < text.size() && kSeparators.find(text[at]) != std::string_view::npos) ++at;
  if (at + 1 < text.size() && text[at + 1] == ':') {
    char letter = Upper(text[at]);
    // "C:" gives 3, while "1:" gives kInvalidDrive; both characters are consumed either way.
    parsed.drive = letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : FcbName::kInvalidDrive;
    at += 2;
  }
  parsed.name = ParseField(text, at, kNameWidth, blanksInName);
  if (at < text.size() && text[at] == '.') {
    ++at;
    parsed.extension = ParseField(text, at, kExtensionWidth, blanksInName);
  }
  return parsed;
}

FcbName EntryFcbName(std::string_view dosName) {
  auto dot = dosName.find('.');
  std::string_view extension = dot == std::string_view::npos ? "" : dosName.substr(dot + 1);
  return FcbName{0, Padded(dosName.substr(0, dot), kNameWidth), Padded(extension, kExtensionWidth)};
}

// An 11-character label such as "GAME DISK 1" is split by position into "GAME DIS" and "K 1", with
// no regard to blanks or dots.
FcbName LabelFcbName(std::string_view label) {
  std::string_view rest = label.size() > kNameWidth ? label.substr(kNameWidth) : "";
  return FcbName{0, Padded(label, kNameWidth), Padded(rest, kExtensionWidth)};
}

std::string FoundName(const FcbName& entry, bool isVolumeLabel) {
  std::string found = UpToBlank(entry.name);
  // front() needs a non-empty extension, which the padding to 3 characters ensures.
  if (entry.extension.front() != ' ') {
    if (!isVolumeLabel) found += '.';
    found += UpToBlank(entry.extension);
  }
  return found;
}

}  // namespace pc
