#pragma once
// The text of JOBQ.BAT, the batch file that runs the queued jobs and then starts the shell
// again. Job 0 is the shell itself; jobs 1..n are the queue. Every job but a plain batch
// statement is preceded by a call of the loader KIPA, whose exit code steers the batch:
// 3 and up start the shell again, 2 skips the job, 1 goes back to the previous job (from job 0:
// the last one), 0 runs it. Lines end in CR LF; a lone LF inside an ECHO line prints a blank
// line first.
//
// Everything from the start through job 0's command line depends only on where the batch file
// and the shell are, so the command processor, reading on behind the line that started the
// shell, finds the :JOB01 line of every batch file that one installation writes.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "state/job_entry.hpp"
#include "state/spec_parts.hpp"

namespace dispatch {

// Where JOBQ.BAT lies: its drive ("C:") and its directory without the final backslash
// ("\QUEUE", or "\" for the root). The loader is called there.
struct BatchPlace {
  std::string driveText;
  std::string directory;
};

// Job 0 as the shell was located: its name ("DARO"), the volume label of its medium, and the
// parts of its file specification. It is not checked again.
struct ShellJob {
  std::string name;
  std::string volumeId;
  state::SpecParts parts;
};

// Checks the command text of a queued job; whatever it leaves is written, refused or not.
using JobCheck = std::function<state::SpecParts(std::string_view text)>;

// The batch line of a job EXIT.
inline constexpr std::string_view kExitJobLine = "GOTO END";

// The whole batch file for the shell and the queued jobs (slots 1..n, n up to 20; none for the
// shell alone). A job EXIT becomes GOTO END, which leaves the batch without starting the shell
// again; a volume label "*" (any medium) becomes empty.
std::string ComposeJobBatch(const BatchPlace& place, const ShellJob& shell,
                            std::span<const state::JobEntry> queued, const JobCheck& check);

}  // namespace dispatch
