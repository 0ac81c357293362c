// machine.toml from arbitrary bytes: either a configuration whose every value is in range, or
// a ConfigError; nothing else. And the parser reads the text with its comments dropped as it
// reads the whole: the same table, or the same error at the same place.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "home/machine_config_file.hpp"
#include "home/toml.hpp"
#include "home/toml_text.hpp"

namespace {

// The table as text (NaN is not equal to itself) or the error with its place.
std::string Reading(std::string_view text) {
  std::ostringstream read;
  try {
    read << toml::parse(text);
  } catch (const toml::parse_error& error) {
    read << "error " << error.source().begin << ": " << error.description();
  }
  return read.str();
}

void CheckConfig(const std::string& text) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  CheckConfig(text);
  // The parser is never given a text that holds a character it cannot read.
  if (!pc::FindUnreadableCharacter(text) && Reading(text) != Reading(pc::WithoutComments(text))) {
    __builtin_trap();
  }
  return 0;
}
