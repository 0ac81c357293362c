#include "checks/locate_program.hpp"

#include "core/not_yet_available.hpp"
#include "dos/run_error.hpp"

namespace checks {

int LocateProgram(core::Shell& shell, const std::string& key, const std::string& suffix) {
  std::optional<std::string> value = shell.dos.LookupEnvironment("E" + key + "SPEC=");
  if (!value) value = shell.dos.LookupEnvironment(key + "SPEC=");
  if (!value) throw dos::RunError::EnvironmentStringNotFound(key + "SPEC=");
  throw core::NotYetAvailable("checking the file specification " + *value + suffix);
}

}  // namespace checks
