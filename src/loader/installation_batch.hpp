#pragma once
// The job batch file of an installation with nothing queued: the shell alone as job 0, as the
// shell itself writes it. A session's command processor starts on this file; the shell then
// rewrites it, and the command processor reads on in the new file behind the line that started
// the shell, which is why both must come from the same composer and the same environment.

#include <optional>
#include <string>

#include "hardware/drives.hpp"
#include "hardware/machine_config.hpp"

namespace loader {

struct InstallationBatch {
  std::string file;       // where it goes, "C:\QUEUE\JOBQ.BAT": JSPEC (or EJSPEC) + JOBQ.BAT
  int drive = 0;          // the drive of the file, 1 for A:
  std::string directory;  // the directory of the file on its drive, "\QUEUE"
  std::string shell;      // the shell that job 0 starts, "C:\DARO\DARO.EXE"
  std::string text;
};

// The batch for the environment of machine.toml (JSPEC, DSPEC, their E forms, DVOL), checked
// as the shell checks them, from the default drive C:. Nothing when either location is missing;
// a location the check refuses is a std::runtime_error that names it.
std::optional<InstallationBatch> ComposeInstallationBatch(const pc::MachineConfig& config);

// Writes that batch on the machine's drives, replacing the file in one step or creating it.
// Returns false, and leaves any file alone, when a location is missing. A failure to write is a
// std::runtime_error that names the file; a directory of the file missing on its drive is named
// with the drive and its host directory.
[[nodiscard]] bool WriteInstallationBatch(const pc::MachineConfig& config, pc::Drives& drives);

}  // namespace loader
