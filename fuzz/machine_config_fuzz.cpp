// machine.toml from arbitrary bytes: either a configuration whose every value is in range, or
// a ConfigError; nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "home/machine_config_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    pc::MachineConfig config = pc::ParseMachineConfig(text, "/fuzz/machine.toml");
    if (config.users.size() > 24) __builtin_trap();
    for (const pc::UserConfig& user : config.users) {
      if (user.code.size() != 5 || user.level > 9) __builtin_trap();
    }
    if (config.firstMenu.title.size() > 30 || config.firstMenu.fileSpec.size() > 128) {
      __builtin_trap();
    }
  } catch (const pc::ConfigError&) {
  }
  return 0;
}
