/*
 * Collects what a job shows and how it ends, turns that into a record for the log, and words the
 * notice of a failed job.
 */
#include "command/job_trace.hpp"

namespace command {

JobTrace::JobTrace(std::string commandText, std::chrono::system_clock::time_point started,
                   std::chrono::steady_clock::time_point startedSteady)
    : commandText_(std::move(commandText)), started_(started), startedSteady_(startedSteady) {}

void JobTrace::Capture(std::string_view bytes) {
  // Up to twice kKeptOutput may stay here between calls; Finish makes the last cut.
  output_.append(bytes);
  // Cut back only now and then, so that a job that writes much is not copied byte by byte.
  if (output_.size() > 2 * job_log::kKeptOutput)
    output_.erase(0, output_.size() - job_log::kKeptOutput);
}

// Moves the text and output out, so the trace is spent afterwards.
job_log::JobRecord JobTrace::Finish(std::chrono::steady_clock::time_point now) && {
  job_log::JobRecord record;
  record.started = started_;
  record.commandText = std::move(commandText_);
  record.ran = std::chrono::duration_cast<std::chrono::milliseconds>(now - startedSteady_);
  // A program's own end outranks the loader's refusal. With neither, a default ProgramEnd is
  // recorded; a refusal alone leaves the end unset, which JobFailed does not count as failure.
  if (programEnd_) {
    record.end = programEnd_;
  } else if (!loaderRefused_) {
    record.end = pc::ProgramEnd{};
  }
  if (output_.size() > job_log::kKeptOutput)
    output_.erase(0, output_.size() - job_log::kKeptOutput);
  record.output = std::move(output_);
  return record;
}

bool JobFailed(const std::optional<pc::ProgramEnd>& end) {
  return end && (end->signal || end->exitStatus != 0);
}

std::string FailedJobNotice(const pc::ProgramEnd& end) {
  if (end.signal) return "Job ended by signal " + std::to_string(*end.signal);
  return "Job ended with ERRORLEVEL " + std::to_string(end.exitStatus);
}

}  // namespace command
