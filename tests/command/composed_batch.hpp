#pragma once
// A JOBQ.BAT as the shell writes it, for the tests of how the command processor treats the
// session's batch: the batch in C:\QUEUE, the shell C:\QUEUE\DARO.EXE beside it, so that the
// loader's CD line leaves the shell's directory current; A: and C: without volume checking.

#include <string>
#include <vector>

#include "checks/validate_spec.hpp"
#include "dispatch/job_batch.hpp"

namespace testing_machine {

inline std::string ComposedBatch(const std::vector<state::JobEntry>& queued) {
  constexpr std::uint8_t kFloppy = 0xE1, kHardDisk = 0xF0;
  checks::SpecContext context;
  context.driveTable = {{kFloppy, kFloppy, kHardDisk}};
  dispatch::ShellJob shell{"DARO", "", checks::ValidateSpec("C:\\QUEUE\\DARO.EXE", context)};
  return dispatch::ComposeJobBatch({"C:", "\\QUEUE"}, shell, queued, [&](std::string_view text) {
    return checks::ValidateSpec(text, context);
  });
}

}  // namespace testing_machine
