#pragma once
// The questions the job check asks when a job cannot run as it stands: for a drive without
// the right medium, which medium to put in; for a missing directory or file, whether to skip
// the job or go back to DARO. The end of the input counts as going back to DARO.

#include <string>

#include "hardware/drives.hpp"
#include "hardware/machine_config.hpp"
#include "loader/mount.hpp"
#include "loader/operator_console.hpp"

namespace loader {

enum class PromptOutcome { kReady, kOperatorSkipsJob, kBackToDaro };

// Until the drive holds a medium, labelled `label` unless that is empty: asks the operator to
// press Enter to look again (another terminal may change the medium), to type the name of a
// medium of [media] (or, where `choice` allows it, a host directory) to put into the drive,
// S to skip the job or D to go back to DARO. S and D are answers before they are names.
PromptOutcome WaitForMedium(const pc::MachineConfig& config, pc::Drives& drives, int drive,
                            const std::string& label, OperatorConsole& console,
                            MediaChoice choice = MediaChoiceHere());

// Shows `problem` and asks: Enter (or S) skips the job, D goes back to DARO.
PromptOutcome AskSkipOrBack(const std::string& problem, OperatorConsole& console);

}  // namespace loader
