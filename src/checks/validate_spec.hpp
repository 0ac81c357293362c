#pragma once
// The one check that every text handed to DOS passes: a command line or a file specification
// is split into drive, directory, name, extension and parameters, classified against the table
// of command words, given its default drive, directory and extension, and refused with the
// number of the message that says why (51 drive, 52 directory, 53 file, 54 command). The check
// works on the text and the drive table alone; it never touches the disk.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "checks/spec_parts.hpp"
#include "core/shell.hpp"

namespace checks {

// What the check needs besides the text.
struct SpecContext {
  int defaultDrive = 3;
  std::string defaultDriveText = "C:";
  int shellDrive = 3;
  std::string shellDriveText = "C:";
  // The drive-table byte of drive n (1 = A).
  std::function<std::uint8_t(int drive)> driveFlags;
};

SpecParts ValidateSpec(std::string_view text, const SpecContext& context);
// The same with the shell's drives and drive table; the result is also left in the shell's
// SpecParts.
const SpecParts& ValidateSpec(core::Shell& shell, std::string_view text);

// The position (from 1) of the first occurrence of the lowest-coded delimiter in the text, or 0.
int FindDelimiter(std::string_view text);

struct NamePart {
  bool ok = false;
  std::string name;
  std::string extension;  // with its point
};
NamePart CheckNamePart(std::string_view part, bool asDirectory);

// \MENUS\ becomes \MENUS; a lone backslash stays.
std::string StripTrailingBackslash(std::string_view path);

}  // namespace checks
