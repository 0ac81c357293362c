#pragma once
// One job of the session batch while it is under way, from its label to the next: what it
// showed on the DOS screen and how it ended, for the job log.
//
// A job's end is that of its own program, also where the loader's check ran it (a batch file
// or BASIC program); a job the loader did not let run (its check said skip
// it, run the previous one again, or start the shell) was not run; a job without a program
// (a DOS command) ended with 0.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "job_log/job_log.hpp"
#include "processes/host_program.hpp"

namespace command {

class JobTrace {
 public:
  JobTrace(std::string commandText, std::chrono::system_clock::time_point started,
           std::chrono::steady_clock::time_point startedSteady);

  // Output on the DOS screen; the last job_log::kKeptOutput bytes are kept.
  void Capture(std::string_view bytes);
  // A program of the job ended (not the loader's check).
  void ProgramEnded(const pc::ProgramEnd& end) { programEnd_ = end; }
  // The loader's check ended with `exitCode` (a batch file or BASIC program that it ran ended
  // through ProgramEnded).
  void LoaderEnded(int exitCode) { loaderRefused_ = exitCode != 0; }

  // The record for the log, the job having ended at `now`.
  job_log::JobRecord Finish(std::chrono::steady_clock::time_point now) &&;

 private:
  std::string commandText_;
  std::chrono::system_clock::time_point started_;
  std::chrono::steady_clock::time_point startedSteady_;
  std::string output_;
  std::optional<pc::ProgramEnd> programEnd_;
  bool loaderRefused_ = false;
};

// Whether the operator is to be told of a job's end: an exit status other than 0, or a signal.
bool JobFailed(const std::optional<pc::ProgramEnd>& end);
// "Job ended with ERRORLEVEL 3", "Job ended by signal 11".
std::string FailedJobNotice(const pc::ProgramEnd& end);

}  // namespace command
