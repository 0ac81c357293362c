#pragma once
// `kipa mount`: changing the medium in a removable drive while the machine runs. A medium is a
// host directory. Its volume label is kept inside it, in the file .daro-label (one line), which
// DOS never sees because it is no 8.3 name, so a directory keeps its label wherever and however
// often it is mounted. A directory without that file is a medium without a label, except the
// drive's own directory from machine.toml, whose label is the one given there.
//
// The [media] table of machine.toml names media: a medium put in by its name has that name as
// its label. Inside a session the drives are all an operator can reach, so only those media go
// into a drive there; the administrator outside a session may put in any host directory.
//
//   kipa mount                          the drives and their media
//   kipa mount A: NAME                  puts the medium NAME of [media] into A:
//   kipa mount A: DIR [--label NAME]    puts DIR into A:, labelling it NAME first (outside a
//                                       session only)
//   kipa mount A:                       empties A: (the drive is not ready)
//   --size SIZE                         with a medium: its capacity (360K, 1.44M, or KB),
//                                       in place of the drive's `size` in machine.toml

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hardware/drives.hpp"
#include "home/machine_home.hpp"

namespace loader {

inline constexpr std::string_view kLabelFileName = ".daro-label";

// The exit status of a command given a wrong argument list.
constexpr int kExitUsage = 2;

// What may be put into a drive.
enum class MediaChoice {
  kAnyDirectory,  // a medium of [media] by its name, or any host directory
  kNamedMedia,    // only a medium of [media], by its name
};
// Named media only inside a session (DARO_SESSION set), any directory outside one.
MediaChoice MediaChoiceHere();

// The label of the medium in `directory`: its label file, else `withoutFile`. A label file that
// holds no valid label is refused (std::runtime_error).
std::string ReadMediumLabel(const std::filesystem::path& directory, const std::string& withoutFile);
// Writes the label file, replacing the old one whole; refused for a write-protected medium.
void WriteMediumLabel(const std::filesystem::path& directory, const std::string& label);

// Puts `medium` (a name of [media], or a host directory where `choice` allows one) into a
// removable drive as `kipa mount A: MEDIUM` does, and says so on `out`. Refusals are
// std::exception with the reason.
void InsertMedium(const pc::MachineConfig& config, pc::Drives& drives, int drive,
                  const std::string& medium, MediaChoice choice, std::ostream& out);

// Runs `kipa mount` with its arguments (the first being "mount") on `home`; returns the exit
// status. Refusals are thrown as std::exception with the reason; a wrong argument list is
// reported on `err` and gives kExitUsage.
int MountCommand(const pc::MachineHome& home, const std::vector<std::string>& args,
                 MediaChoice choice, std::ostream& out, std::ostream& err);

}  // namespace loader
