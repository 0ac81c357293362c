#pragma once
// `kipa init --default DIR`: a complete machine home to start from.

#include <filesystem>
#include <optional>
#include <string>

namespace kipa {

// Makes DIR (created when missing) a machine home: machine.toml (mode 0600), the drives A:,
// B: and C: under DIR/drives, on C: the stubs of the four programs, the installation's JOBQ.BAT,
// the default menus and the programs they start; then fills the state files as `kipa init`
// does. One level-0 user signs on with `code`; without one a code is generated and returned,
// for the caller to show once. Refuses a DIR that already holds a machine.toml, and a code
// that is not five printable characters without blanks, before anything is written.
std::optional<std::string> CreateDefaultHome(const std::filesystem::path& dir,
                                             const std::optional<std::string>& code);

}  // namespace kipa
