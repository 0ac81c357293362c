#pragma once
// A name in the form of a DOS file control block: a drive, 8 name characters and 3 extension
// characters, blank-padded, where '?' stands for any character. Parsed as DOS function 0x29
// parses a file name with leading separators skipped.

#include <optional>
#include <string>
#include <string_view>

namespace pc {

struct FcbName {
  static constexpr int kInvalidDrive = -1;  // a drive part that is no letter

  int drive = 0;                  // 0 = the current drive, 1 = A
  std::string name = "        ";  // 8 characters
  std::string extension = "   ";  // 3 characters

  bool NameIsBlank() const { return name.find_first_not_of(' ') == std::string::npos; }
  // Whether a pattern matches a name in this form ('?' matches anything, blanks included).
  bool Matches(const FcbName& entry) const;
};

// Parses "A:MENU.MNU", "*.MNU", "MENU": '*' fills the rest of its field with '?', letters are
// made upper case, characters beyond the field's width are skipped. A blank ends the name,
// except when `blanksInName` (volume labels may hold blanks).
FcbName ParseFcbName(std::string_view text, bool blanksInName = false);

// A directory entry's name in the same form: "MENU.MNU" becomes "MENU    " "MNU".
FcbName EntryFcbName(std::string_view dosName);
// A volume label's: its first 8 characters and the next 3, blank-padded.
FcbName LabelFcbName(std::string_view label);

// The name as a directory search reports it: the name up to its first blank, then, when the
// extension does not begin with a blank, a '.' (not for a volume label) and the extension up
// to its first blank.
std::string FoundName(const FcbName& entry, bool isVolumeLabel);

}  // namespace pc
