#pragma once
// The loader's check before each job of JOBQ.BAT: the job's medium (by its volume label),
// directory and file are checked, the directory is made current on its drive and that drive
// current, and a batch file or BASIC program, for which the batch has no command line, is run
// here. The exit code tells the batch what to do next.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hardware/drives.hpp"
#include "hardware/machine_config.hpp"
#include "home/state_file.hpp"
#include "loader/job_arguments.hpp"
#include "loader/operator_console.hpp"
#include "processes/host_program.hpp"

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
  // Runs a batch-file or BASIC job, giving it its environment; empty: a child of this process
  // on console.terminalFd, with this process's environment.
  std::function<pc::ProgramEnd(const pc::HostProgram& program)> runJob;
};

// Checks the job and, for the classes 3..5, runs it and tells noteJobEnd how it ended;
// returns the exit code for the batch.
int CheckJob(const JobArguments& job, JobCheckContext& context);

// Checks a job as JOBQ.BAT asks for it: job 0, the shell, passes the shell's gate first, which
// keeps its record in the loader's bytes of `resident`. Where the gate ends the session, it has
// said why on the console and endSession is called, which does not return.
int CheckBatchJob(const JobArguments& job, JobCheckContext& context,
                  const std::function<pc::StateFile()>& openResident,
                  const std::function<void()>& endSession);

// CheckBatchJob on the arguments of the loader's command line; whatever goes wrong is shown on
// the console's screen and skips the job: nothing unchecked is run.
int CheckBatchJobArguments(const std::vector<std::string>& args, JobCheckContext& context,
                           const std::function<pc::StateFile()>& openResident,
                           const std::function<void()>& endSession);

// `kipa 2,C:,,\DARO\,DARO.EXE` and the like, on the machine home of the environment. Whatever
// goes wrong is shown on the console's screen and skips the job: nothing unchecked is run.
int JobCheckCommand(const std::vector<std::string>& args, OperatorConsole& console);

}  // namespace loader
