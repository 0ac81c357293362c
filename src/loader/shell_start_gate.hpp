#pragma once
// The loader's check of job 0, the shell itself: the gate through which every start of the
// shell in a session passes. Two guarantees hang on it.
//
// - No job runs twice: before the shell starts, JOBQ.BAT is made to hold the shell alone.
//   Only a shell that hands over a new batch puts jobs behind it, so whatever ends a run
//   without one (a signal, a crash, a write that failed) leads back to the shell, never into
//   the jobs of an earlier run. The part up to job 0's command line is the same in both, so the
//   command processor reads on as ever.
// - No endless restarts: a shell that ends at once without a new batch, start after start,
//   ends the session after a few tries, with what it said last still on the terminal.
//
// When JOBQ.BAT cannot be made to hold the shell alone, the shell cannot be started safely, and
// the session ends too.

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "hardware/drives.hpp"
#include "hardware/machine_config.hpp"
#include "loader/installation_batch.hpp"
#include "loader/job_arguments.hpp"

namespace loader {

// A start of the shell that ends sooner than this without a new batch ended "at once".
constexpr std::chrono::milliseconds kQuickEnd{3000};
// This many such ends in a row end the session.
constexpr int kMaxQuickEnds = 3;

enum class ShellGate { kStart, kEndSession };

// The batch JOBQ.BAT is to hold before the shell starts, the shell alone, made once for a check;
// `why` says what keeps it from being made when there is none.
struct ShellAloneBatch {
  std::optional<InstallationBatch> batch;
  std::string why;
};
ShellAloneBatch ComposeShellAloneBatch(const pc::MachineConfig& config);

// Whether `job` is job 0, the shell that DSPEC names (or, where the environment no longer names
// it, a program DARO.EXE).
bool IsShellJob(const JobArguments& job, const ShellAloneBatch& alone);

// Prepares the start of the shell at `now` (the system's monotonic clock): JOBQ.BAT as the
// shell alone, the start recorded in the loader's bytes of `resident`. Says why on `screen`
// when the session is to end instead.
ShellGate OpenShellGate(const ShellAloneBatch& alone, pc::Drives& drives,
                        std::span<std::uint8_t> resident, std::chrono::milliseconds now,
                        std::ostream& screen);

}  // namespace loader
