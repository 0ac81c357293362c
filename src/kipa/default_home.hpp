#pragma once
// `kipa init --default DIR`: a complete machine home to start from.

#include <filesystem>
#include <optional>
#include <string>

namespace kipa {

// Makes DIR (created when missing) a machine home: machine.toml (mode 0600), the drives A:,
// B: and C: under DIR/drives, on C: the launchers of the four programs found in `binDir`, the
// installation's JOBQ.BAT, the default menus and the
// programs they start; then fills the state files as `kipa init`
// does. One level-0 user signs on with `code`; without one a code is generated and returned,
// for the caller to show once. Refuses a DIR that already holds a machine.toml, and a code
// that is not five printable characters without blanks, before anything is written.
std::optional<std::string> CreateDefaultHome(const std::filesystem::path& dir,
                                             const std::optional<std::string>& code,
                                             const std::filesystem::path& binDir);

// The directory of the running program, where the other programs are installed beside it.
std::filesystem::path InstalledBinaryDirectory();

}  // namespace kipa
