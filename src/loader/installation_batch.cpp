#include "loader/installation_batch.hpp"

#include <stdexcept>

#include "checks/validate_spec.hpp"
#include "dispatch/job_batch.hpp"
#include "dos/dos_services.hpp"
#include "dos/replace_file.hpp"
#include "dos/run_error.hpp"
#include "hardware/drive_flags.hpp"
#include "loader/menu_build.hpp"

namespace loader {
namespace {

// The value of an environment variable, as the shell's lookup sees it: a value too long for
// the shell to take counts as missing there, so it does here.
std::optional<std::string> Lookup(const pc::MachineConfig& config, const std::string& name) {
  for (const auto& [key, value] : config.environment) {
    if (key != name) continue;
    // This ends the lookup as if the name were not set, so an EJSPEC that is too long makes Locate
    // fall back to JSPEC.
    if (value.size() > dos::DosServices::kMaxEnvironmentValue) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

struct Located {
  state::SpecParts parts;
  std::string volumeId;
};

// The place "E" + key + "SPEC" or key + "SPEC" names, with the suffix, checked; the label from
// key + "VOL" on a volume-checked drive.
std::optional<Located> Locate(const pc::MachineConfig& config, const checks::SpecContext& context,
                              const std::string& key, const std::string& suffix) {
  std::optional<std::string> value = Lookup(config, "E" + key + "SPEC");
  if (!value) value = Lookup(config, key + "SPEC");
  if (!value) return std::nullopt;
  Located located{checks::ValidateSpec(*value + suffix, context), ""};
  if (located.parts.resultCode != 0) {
    throw std::runtime_error(key + "SPEC '" + *value + "' in [environment] is no place for " +
                             suffix + " (refused with SYS0" +
                             std::to_string(located.parts.resultCode) + ")");
  }
  if ((located.parts.driveFlags & pc::kDriveVolumeChecked) != 0) {
    // An unset label becomes an empty one and is no error.
    located.volumeId = Lookup(config, key + "VOL").value_or("");
  }
  return located;
}

// The batch's directory when its drive has none of that path, said with the drive's host
// directory: the shell's own failure (53) tells the operator neither what nor where. Nothing
// for any other failure, which the write itself reports.
std::optional<std::string> MissingDirectory(pc::Drives& drives, const InstallationBatch& batch) {
  auto found = drives.ResolveDirectory(batch.drive, batch.directory);
  if (found || found.error() != pc::DriveError::Dos(pc::kPathNotFound)) return std::nullopt;
  std::optional<pc::Medium> medium = drives.dos().MediumIn(batch.drive);
  if (!medium) return std::nullopt;
  std::string letter(1, static_cast<char>('A' + batch.drive - 1));
  return "drive " + letter + ": (the host directory " + medium->hostDirectory.string() +
         ") has no directory " + batch.directory;
}

}  // namespace

std::optional<InstallationBatch> ComposeInstallationBatch(const pc::MachineConfig& config) {
  const checks::SpecContext context = loader::MenuSpecContext(&config);
  std::optional<Located> batch = Locate(config, context, "J", "JOBQ.BAT");
  std::optional<Located> shell = Locate(config, context, "D", "DARO.EXE");
  if (!batch || !shell) return std::nullopt;
  const state::SpecParts& at = batch->parts;
  dispatch::BatchPlace place{at.driveText, checks::StripTrailingBackslash(at.directory)};
  dispatch::ShellJob job0{shell->parts.name, shell->volumeId, shell->parts};
  auto check = [&](std::string_view text) { return checks::ValidateSpec(text, context); };
  const state::SpecParts& shellAt = shell->parts;
  return InstallationBatch{at.driveText + at.directory + at.name + at.extension, at.driveNumber,
                           place.directory,
                           shellAt.driveText + shellAt.directory + shellAt.name + shellAt.extension,
                           dispatch::ComposeJobBatch(place, job0, {}, check)};
}

bool WriteInstallationBatch(const pc::MachineConfig& config, pc::Drives& drives) {
  std::optional<InstallationBatch> batch = ComposeInstallationBatch(config);
  if (!batch) return false;
  if (std::optional<std::string> missing = MissingDirectory(drives, *batch)) {
    throw std::runtime_error("cannot write " + batch->file + ": " + *missing);
  }
  try {
    dos::ReplaceFile(drives, batch->file, batch->text);
  } catch (const dos::RunError& error) {
    throw std::runtime_error("cannot write " + batch->file + ": " + error.what());
  }
  return true;
}

}  // namespace loader
