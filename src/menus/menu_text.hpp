#pragma once
// A menu file as plain text that operators can keep in version control: one entry a line,
//
//   NUMBER LEVEL "VOLUME" "TITLE" "FILE SPECIFICATION"
//
// for example  3 0 "" "Payroll menu" "C:\MENUS\PAY.MNU". NUMBER is 1..40 for an entry and 41
// for the parent entry; LEVEL is the security level 0..9. Each text stands in double quotes
// and a double quote inside it is written twice; nothing else is special, so backslashes are
// typed as they are. Fields are separated by blanks or tabs. Blank lines and lines that begin
// with '#' are comments. Entries that are not listed are free: empty texts, level 0. The text
// is UTF-8; each character stands for one code page 437 byte, so a text holds only characters
// that code page 437 has (its pictures ☺ ♪ ▒ ... included) and no NUL.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "menus/menu_record_bytes.hpp"
#include "state/menu_record.hpp"

namespace menus {

// Record n of a menu is records[n - 1].
using MenuRecords = std::array<state::MenuRecord, kRecordsPerFile>;

struct TextLineError {
  int line = 0;  // from 1
  std::string why;
};

struct ParsedMenuText {
  MenuRecords records;
  std::array<int, kRecordsPerFile> lineOf{};  // the line that gave record n, 0 for none
  std::vector<TextLineError> errors;          // in line order; records are unusable when any
};

ParsedMenuText ParseMenuText(std::string_view text);
// The text of a menu: a short header, then one line for every record that is not free.
std::string FormatMenuText(const MenuRecords& records);

// A menu file's bytes: 41 records. `error` tells why bytes are no menu file (a length that is
// no whole number of records, more than 41 records, a text field without its NUL); records
// missing at the end of a shorter file are free.
struct DecodedMenuFile {
  MenuRecords records;
  std::string error;
};
DecodedMenuFile DecodeMenuFile(std::string_view bytes);
std::string EncodeMenuFile(const MenuRecords& records);

}  // namespace menus
