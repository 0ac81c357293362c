#pragma once
// The one check that every text handed to DOS passes: a command line or a file specification
// is split into drive, directory, name, extension and parameters, classified against the table
// of command words, given its default drive, directory and extension, and refused with the
// number of the message that says why (51 drive, 52 directory, 53 file, 54 command). The check
// works on the text and the drive table alone; it never touches the disk.
//
// Callers hand over at most 128 characters; a longer text is checked as it stands, since no
// step depends on the length. Only the drives A..H have a drive-table byte: any other drive
// number (a default or command-processor drive beyond H) has the flags 0, "no such drive", and
// nothing outside the table is read.

#include <string>
#include <string_view>

#include "state/drive_table.hpp"
#include "state/shell.hpp"
#include "state/spec_parts.hpp"

namespace checks {

// The result codes: the numbers of the messages that describe each refusal.
constexpr int kInvalidDrive = 51;
constexpr int kInvalidDirectory = 52;
constexpr int kInvalidFileSpec = 53;
constexpr int kInvalidCommand = 54;

// What the check needs besides the text.
struct SpecContext {
  int defaultDrive = 3;
  std::string defaultDriveText = "C:";
  int shellDrive = 3;
  std::string shellDriveText = "C:";
  state::DriveTable driveTable;
};

state::SpecParts ValidateSpec(std::string_view text, const SpecContext& context);
// The same with the shell's drives and drive table.
state::SpecParts ValidateSpec(const state::Shell& shell, std::string_view text);

// The characters that end a file specification (and may not stand in a volume label): the
// control characters and the blank, + , / : ; < = > [ ] { | } and the codes from 0x7F on.
bool IsDelimiter(char c);
// The position (from 1) of the first occurrence of the lowest-coded delimiter in the text, or 0.
// That is not always the leftmost delimiter: PROG/X Y gives 7, the blank, not 5.
int FindDelimiter(std::string_view text);

struct NamePart {
  bool ok = false;
  std::string name;
  std::string extension;  // with its point
};
// A directory component (asDirectory) or a file name: 1..8 characters of name, an extension
// of at most 4 with its point; "?" anywhere in a file name, "*" only as the whole name or the
// whole extension, neither in a directory. The name and extension are given on failure too.
NamePart CheckNamePart(std::string_view part, bool asDirectory);

// \MENUS\ becomes \MENUS; a lone backslash stays.
std::string StripTrailingBackslash(std::string_view path);

}  // namespace checks
