#pragma once
// machine.toml, the file that says how the emulated PC is made up. Read once by each program
// that needs it.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "hardware/machine_config.hpp"

namespace pc {

// A machine.toml that cannot be used; what() names the file, the line and the key.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads and checks a machine.toml; throws ConfigError. `home` becomes the file's directory.
// Every value is checked, so a config that loads can be written into the state files as it is.
MachineConfig LoadMachineConfig(const std::filesystem::path& file);
// The same for the text of such a file; `file` names it in messages and gives the home.
MachineConfig ParseMachineConfig(const std::string& text, const std::filesystem::path& file);

}  // namespace pc
