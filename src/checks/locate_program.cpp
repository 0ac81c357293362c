#include "checks/locate_program.hpp"

#include <cstdint>
#include <optional>

#include "checks/validate_spec.hpp"
#include "dos/dos_services.hpp"
#include "dos/run_error.hpp"
#include "hardware/drive_flags.hpp"
#include "state/error_trap.hpp"
#include "ui/system_messages.hpp"

namespace checks {

using state::SpecParts;

namespace {

constexpr int kLookupStatement = 24010;

// The value of "E" + key + "SPEC=", else of key + "SPEC="; neither is run-time failure 200,
// which names the second.
std::string LocationOf(dos::DosServices& dos, const std::string& key) {
  std::optional<std::string> value = dos.LookupEnvironment("E" + key + "SPEC=");
  if (!value) value = dos.LookupEnvironment(key + "SPEC=");
  if (!value) throw dos::RunError::EnvironmentStringNotFound(key + "SPEC=");
  return *value;
}

}  // namespace

SpecParts LocateProgram(state::Shell& shell, const std::string& key, const std::string& suffix) {
  // The trap offers only Abort for a missing variable; should it go on all the same, the
  // lookup is made again rather than going on without a location.
  std::optional<std::string> location;
  while (!location) {
    shell.trap.Step(kLookupStatement, [&] { location = LocationOf(shell.dos, key); });
  }

  SpecParts parts = ValidateSpec(shell, *location + suffix);
  if (parts.resultCode != 0) {
    ui::ShowSysMessage(shell, parts.resultCode);
    return parts;
  }
  shell.workingEntry.volumeId.clear();
  if ((parts.driveFlags & pc::kDriveVolumeChecked) != 0) {
    // No E form of this name, and a missing label is no failure.
    if (auto label = shell.dos.LookupEnvironment(key + "VOL="))
      shell.workingEntry.volumeId = *label;
  }
  return parts;
}

}  // namespace checks
