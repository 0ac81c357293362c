#pragma once
// `kipa mount`: changing the medium in a removable drive while the machine runs. A medium is a
// host directory. Its volume label is kept inside it, in the file .daro-label (one line), which
// DOS never sees because it is no 8.3 name, so a directory keeps its label wherever and however
// often it is mounted. A directory without that file is a medium without a label, except the
// drive's own directory from machine.toml, whose label is the one given there.
//
//   kipa mount                          the drives and their media
//   kipa mount A: DIR [--label NAME]    puts DIR into A:, labelling it NAME first
//   kipa mount A:                       empties A: (the drive is not ready)

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/drives.hpp"
#include "pc/machine_home.hpp"

namespace kipa {

inline constexpr std::string_view kLabelFileName = ".daro-label";

// The label in the upper case DOS keeps. Throws std::invalid_argument, saying why, for more
// than 11 characters, a blank at either end, or a character a label cannot hold.
std::string CheckVolumeLabel(std::string_view label);

// The label of the medium in `directory`: its label file, else `withoutFile`. A label file that
// holds no valid label is refused (std::runtime_error).
std::string ReadMediumLabel(const std::filesystem::path& directory, const std::string& withoutFile);
// Writes the label file, replacing the old one whole; refused for a write-protected medium.
void WriteMediumLabel(const std::filesystem::path& directory, const std::string& label);

// Puts the host directory into a removable drive as `kipa mount A: DIR` does, with the label
// the directory carries, and says so on `out`. Refusals are std::exception with the reason.
void InsertMedium(const pc::MachineConfig& config, pc::Drives& drives, int drive,
                  const std::filesystem::path& directory, std::ostream& out);

// Runs `kipa mount` with its arguments (the first being "mount") on `home`; returns the exit
// status. Refusals are thrown as std::exception with the reason; a wrong argument list is
// reported on `err` and gives kExitUsage.
int MountCommand(const pc::MachineHome& home, const std::vector<std::string>& args,
                 std::ostream& out, std::ostream& err);

}  // namespace kipa
