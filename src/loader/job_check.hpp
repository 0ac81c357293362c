#pragma once
// The loader's check before each job of JOBQ.BAT: the job's medium (by its volume label),
// directory and file are checked, the directory is made current on its drive and that drive
// current, and a batch file or BASIC program, for which the batch has no command line, is run
// here. The exit code tells the batch what to do next.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "loader/job_arguments.hpp"
#include "loader/operator_console.hpp"
#include "pc/drives.hpp"
#include "pc/host_program.hpp"
#include "pc/machine_config.hpp"

namespace loader {

// The exit codes JOBQ.BAT acts on with its IF ERRORLEVEL lines.
constexpr int kExitRunJob = 0;  // a program: the batch runs it next; a batch file or BASIC program
                                // has been run: the batch goes on to the next job
constexpr int kExitPreviousJob = 1;
constexpr int kExitSkipJob = 2;
constexpr int kExitRestartDaro = 3;  // the rest of the jobs are dropped and DARO starts again

struct JobCheckContext {
  const pc::MachineConfig& config;
  pc::Drives& drives;
  OperatorConsole& console;
  // The loader's DOS environment: COMSPEC names the command processor, PATH is the host's.
  std::function<std::optional<std::string>(const std::string& name)> environment;
  // Told how a batch-file or BASIC job that was run here ended; may be empty.
  std::function<void(const pc::ProgramEnd& end)> noteJobEnd;
};

// Checks the job and, for the classes 3..5, runs it and tells noteJobEnd how it ended;
// returns the exit code for the batch.
int CheckJob(const JobArguments& job, JobCheckContext& context);

// `kipa 2,C:,,\DARO\,DARO.EXE` and the like, on the machine home of the environment. Whatever
// goes wrong is shown on the console's screen and skips the job: nothing unchecked is run.
// How a job run here ended is left in the home for the command processor (loader_job_end).
int JobCheckCommand(const std::vector<std::string>& args, OperatorConsole& console);

}  // namespace loader
