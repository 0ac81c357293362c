/*
 * Converts a menu's 41 records between text lines, MenuRecords in memory and the bytes of a menu
 * file. ParseMenuText cuts the text into lines and hands entry lines to ParseEntry, whose
 * LineReader takes the fields from left to right; a LineFault thrown below it ends that line alone
 * and joins the error list. FormatMenuText writes the same layout through AppendQuoted.
 * DecodeMenuFile and EncodeMenuFile go record by record through DecodeRecord and EncodeRecord.
 * Texts are code page 437 bytes in the records and UTF-8 in the text form.
 */
#include "menus/menu_text.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "base/cp437.hpp"
#include "checks/validate_spec.hpp"

namespace menus {

using state::MenuRecord;

namespace {

constexpr std::string_view kHeader =
    "# DARO menu: one entry a line.\n"
    "# NUMBER LEVEL \"VOLUME\" \"TITLE\" \"FILE SPECIFICATION\"\n"
    "# NUMBER 1..40 an entry, 41 the parent entry; LEVEL 0..9; a \" in a text is written \"\".\n";
constexpr int kHighestLevel = 9;

// Thrown inside the parsing of one line, caught per line.
struct LineFault {
  std::string why;
};

// DecodeUtf8 moves `at` past the character it reads, so the loop has no step of its own. One
// character yields one byte, so the result's size is the character count.
std::string ToCp437(std::string_view utf8) {
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size();) {
    std::optional<char32_t> decoded = pc::DecodeUtf8(utf8, at);
    if (!decoded) throw LineFault{"the text is not valid UTF-8"};
    char32_t code = *decoded;
    auto byte = pc::UnicodeToCp437(code);
    if (code == 0) throw LineFault{"a text cannot hold a NUL"};
    if (!byte) {
      char name[16];
      std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
      throw LineFault{std::string("the character ") + name + " is not in code page 437"};
    }
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

// at_ is the next character not yet taken and never moves back, so fields must be asked for in the
// order they stand. The reader holds only a view: the line must outlive it.
class LineReader {
 public:
  explicit LineReader(std::string_view line) : line_(line) {}

  bool AtEnd() {
    SkipBlanks();
    return at_ == line_.size();
  }
  int Number(const char* what, int lowest, int highest) {
    SkipBlanks();
    std::size_t start = at_;
    while (at_ < line_.size() && at_ - start < 3 && line_[at_] >= '0' && line_[at_] <= '9') ++at_;
    bool ended = at_ == line_.size() || line_[at_] == ' ' || line_[at_] == '\t';
    // At most three digits are taken, so std::stoi cannot overflow. No digits, or a fourth one as
    // in 0041, gives -1, which lies below both lower limits in use (0 and 1), so the range check
    // reports these too. 007 is read as 7.
    int value =
        start == at_ || !ended ? -1 : std::stoi(std::string(line_.substr(start, at_ - start)));
    if (value < lowest || value > highest) {
      throw LineFault{std::string("expected ") + what + " " + std::to_string(lowest) + ".." +
                      std::to_string(highest)};
    }
    return value;
  }
  // A text in double quotes, "" standing for one quote; returned as code page 437 bytes.
  std::string Text(const char* what, std::size_t capacity) {
    SkipBlanks();
    if (at_ == line_.size() || line_[at_] != '"') {
      throw LineFault{std::string("expected the ") + what + " in double quotes"};
    }
    std::string utf8;
    // A doubled quote adds one quote and skips both; a single one ends the text with at_ still on
    // it. So """" gives one quote and "" an empty text.
    for (++at_;; ++at_) {
      if (at_ == line_.size())
        throw LineFault{std::string("the ") + what + " has no closing quote"};
      if (line_[at_] != '"') {
        utf8 += line_[at_];
      } else if (at_ + 1 < line_.size() && line_[at_ + 1] == '"') {
        utf8 += '"';
        ++at_;
      } else {
        break;
      }
    }
    ++at_;
    if (at_ < line_.size() && line_[at_] != ' ' && line_[at_] != '\t') {
      throw LineFault{std::string("a blank must follow the ") + what};
    }
    // The limit counts converted bytes, not UTF-8 ones: a title of 30 é takes 60 bytes in UTF-8
    // but 30 here, and fits.
    std::string bytes = ToCp437(utf8);
    if (bytes.size() > capacity) {
      throw LineFault{std::string("the ") + what + " is longer than " + std::to_string(capacity) +
                      " characters"};
    }
    return bytes;
  }

 private:
  void SkipBlanks() {
    while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t')) ++at_;
  }
  std::string_view line_;
  std::size_t at_ = 0;
};

void CheckVolumeLabel(const std::string& label) {
  // Only a label that is * alone skips the character test; an empty label passes because the loop
  // has nothing to refuse.
  if (label == "*") return;
  for (char c : label) {
    if (checks::IsDelimiter(c) || c == '.') {
      throw LineFault{
          "a volume label holds no blanks, points or the characters + , / : ; < = > "
          "[ ] { | }"};
    }
  }
}

// One entry line into `number` and `record`.
void ParseEntry(std::string_view line, int& number, MenuRecord& record) {
  LineReader reader(line);
  number = reader.Number("an entry number", 1, kRecordsPerFile);
  record.securityLevel = reader.Number("a security level", 0, kHighestLevel);
  // Each text limit is the field's width less one, which leaves room for the NUL: 11 characters
  // here, 30 for the title, 128 for the file specification.
  record.volumeId = reader.Text("volume label", kVolumeWidth - 1);
  CheckVolumeLabel(record.volumeId);
  record.title = reader.Text("title", kTitleWidth - 1);
  record.fileSpec = reader.Text("file specification", kFileSpecWidth - 1);
  if (!reader.AtEnd()) throw LineFault{"unexpected text after the file specification"};
}

void AppendQuoted(std::string& out, const std::string& cp437) {
  constexpr std::uint8_t kNoBreakSpaceByte = 0xFF;
  out += '"';
  for (char c : cp437) {
    auto byte = static_cast<std::uint8_t>(c);
    // 0xFF shows as a blank on screen, but it is not the blank 0x20: the no-break space
    // keeps it apart in the text.
    pc::AppendUtf8(out, byte == kNoBreakSpaceByte ? U'\u00A0' : pc::Cp437ToUnicode(byte));
    // The quote itself is already written, so this adds its double: 6" disk becomes "6"" disk".
    if (c == '"') out += '"';
  }
  out += '"';
}

bool IsFree(const MenuRecord& record) {
  return record.title.empty() && record.volumeId.empty() && record.fileSpec.empty() &&
         record.securityLevel == 0;
}

}  // namespace

ParsedMenuText ParseMenuText(std::string_view text) {
  ParsedMenuText parsed;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    // LineReader does not take a CR for a blank, so one left from a CR LF ending would count as
    // text after the last field.
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    try {
      int number = 0;
      MenuRecord record;
      ParseEntry(line, number, record);
      int& given = parsed.lineOf[static_cast<std::size_t>(number - 1)];
      if (given != 0) {
        throw LineFault{"entry " + std::to_string(number) + " is already given on line " +
                        std::to_string(given)};
      }
      // Set only once the line has parsed and its number proved unused: a faulty line claims no
      // number, and the first good line of a duplicate pair stays.
      given = lineNumber;
      parsed.records[static_cast<std::size_t>(number - 1)] = std::move(record);
    } catch (const LineFault& fault) {
      parsed.errors.push_back({lineNumber, fault.why});
    }
  }
  return parsed;
}

std::string FormatMenuText(const MenuRecords& records) {
  std::string text(kHeader);
  for (std::size_t i = 0; i < records.size(); ++i) {
    const MenuRecord& record = records[i];
    if (IsFree(record)) continue;
    std::string number = std::to_string(i + 1);
    text += std::string(2 - std::min<std::size_t>(number.size(), 2), ' ') + number + ' ' +
            std::to_string(record.securityLevel) + ' ';
    AppendQuoted(text, record.volumeId);
    text += ' ';
    AppendQuoted(text, record.title);
    text += ' ';
    AppendQuoted(text, record.fileSpec);
    text += '\n';
  }
  return text;
}

DecodedMenuFile DecodeMenuFile(std::string_view bytes) {
  DecodedMenuFile decoded;
  // This keeps n below 41, so records[n] stays in range. 346 bytes give two records, 174 are
  // refused, and an empty input passes with no record decoded.
  if (bytes.size() % kRecordBytes != 0 || bytes.size() > kRecordBytes * kRecordsPerFile) {
    decoded.error = "a menu file holds at most 41 records of 173 bytes, not " +
                    std::to_string(bytes.size()) + " bytes";
    return decoded;
  }
  for (std::size_t n = 0; n * kRecordBytes < bytes.size(); ++n) {
    auto data = reinterpret_cast<const std::uint8_t*>(bytes.data()) + n * kRecordBytes;
    DecodedRecord record =
        DecodeRecord(std::span<const std::uint8_t, kRecordBytes>(data, kRecordBytes));
    if (record.fieldWithoutNul != nullptr) {
      decoded.error =
          "record " + std::to_string(n + 1) + ": the " + record.fieldWithoutNul + " has no NUL";
      return decoded;
    }
    decoded.records[n] = std::move(record.record);
  }
  return decoded;
}

// The result is 41 * 173 = 7,093 bytes. Fields must already fit, as ParseEntry ensures for parsed
// ones, because EncodeRecord cuts longer ones.
std::string EncodeMenuFile(const MenuRecords& records) {
  std::string file;
  for (const MenuRecord& record : records) {
    RecordBytes bytes = EncodeRecord(record);
    file.append(bytes.begin(), bytes.end());
  }
  return file;
}

}  // namespace menus
