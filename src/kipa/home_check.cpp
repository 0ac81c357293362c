#include "kipa/home_check.hpp"

#include <vector>

#include "home/session.hpp"
#include "loader/executable_search.hpp"

namespace kipa {

std::optional<std::string> SessionRefusal(const pc::MachineHome& home,
                                          const pc::MachineConfig& config) {
  std::vector<std::string> missing = pc::MissingSessionVariables(config);
  if (missing.empty()) return std::nullopt;
  std::string names;
  for (const std::string& name : missing) {
    // `names` is still empty at the first name, so the comma comes only between entries: X and Y
    // missing give "X (or EX), Y (or EY)".
    names += (names.empty() ? "" : ", ") + name + " (or E" + name + ")";
  }
  return home.ConfigFile().string() + " lacks " + names + " in [environment]; DARO needs " +
         (missing.size() == 1 ? "it" : "them") + " to run";
}

std::optional<std::string> SessionWarning(const pc::MachineConfig& config,
                                          const std::string& searchPath) {
  if (loader::FindExecutable(config.basicInterpreter, searchPath)) return std::nullopt;
  return "the BASIC interpreter '" + config.basicInterpreter +
         "' (basic in machine.toml) is not on the PATH: BASIC jobs will be skipped";
}

}  // namespace kipa
