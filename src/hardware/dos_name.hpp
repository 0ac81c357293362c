#pragma once
// The names DOS allows for files and directories: a name of 1 to 8 characters and an optional
// extension of up to 3 after one dot, made of letters, digits and the few punctuation marks
// DOS accepts. Host names that are not such a name are invisible on the emulated drives.

#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The name in the upper-case form DOS keeps ("menu.mnu" -> "MENU.MNU"), or nothing when it is
// not a valid DOS name ("." and ".." are not names either).
std::optional<std::string> CanonicalDosName(std::string_view name);

}  // namespace pc
