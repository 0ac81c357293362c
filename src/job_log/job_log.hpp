#pragma once
// The job log of a machine home: for each job of the session batch, when it started, its
// command text, how long it ran, how it ended and what it wrote to the screen. The folder
// jobs/ of the home holds one file per job, named by its number ("17.job"): header lines,
// then the command text and the output, each after its length. A record takes its name in one
// step (link(2) of a finished temporary file), so that a crash never leaves half of one, and
// two writers at once never take the same number; a finished one whose writer died before the
// link is linked at the next start. The log stays bounded: the
// last kKeptJobs jobs, of each the last kKeptOutput bytes of output.
//
// Sign-ons, sign-offs and refused codes take their numbers in the same order, as records of
// their own kind (a first line of their own, which readers that know only jobs pass over);
// they count towards kKeptJobs like jobs.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hardware/sign_event.hpp"
#include "home/machine_home.hpp"
#include "processes/host_program.hpp"

namespace job_log {

inline constexpr std::size_t kKeptJobs = 200;
inline constexpr std::size_t kKeptOutput = 64 * 1024;

struct JobRecord {
  std::uint64_t number = 0;  // given by Append: one more than the highest so far
  std::chrono::system_clock::time_point started;
  std::string commandText;  // code page 437 bytes, as the batch names the job
  std::chrono::milliseconds ran{};
  std::optional<pc::ProgramEnd> end;  // nothing: the job was not run (the loader skipped it)
  std::string output;                 // the raw terminal bytes it wrote, the last kKeptOutput
  // A sign-on, sign-off or refused code at `started` instead of a job: the command, the time
  // it ran, its end and its output are then empty.
  std::optional<pc::SignEvent> signEvent;
};

// The folder of the home's job log.
std::filesystem::path JobLogFolder(const pc::MachineHome& home);

class JobLog {
 public:
  explicit JobLog(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Writes the record under the next number, which it returns; the folder is created on the
  // first one, the oldest records beyond kKeptJobs are removed. Output beyond kKeptOutput
  // loses its beginning. Throws std::system_error when the record cannot be written; the log
  // is then as it was.
  std::uint64_t Append(JobRecord record);

  // Puts in order what writers that died left under temporary names: a record that is whole
  // (its layout complete to the last byte of its output) gets the next number, as Append gives
  // it, in the order the jobs started; anything else goes. For the start of a session, when no
  // writer is at work; errors are passed over.
  void LinkLeftRecords();

  // The records, oldest first, their output left empty. A damaged or foreign file in the
  // folder is passed over; a missing folder is an empty log.
  std::vector<JobRecord> List() const;

  // The record with its output; nothing when there is none or it is damaged.
  std::optional<JobRecord> Read(std::uint64_t number) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  // Gives the finished record `fresh` the next number, which it returns; see the .cpp.
  std::uint64_t LinkUnderNextNumber(const std::filesystem::path& fresh);

  std::filesystem::path folder_;
  // The numbers of the records, lowest first, as this log last saw the folder: listed once, at
  // the first link, then kept, so that a job of a session does not list a folder of hundreds of
  // records. A number another writer took since shows when its link fails; then the folder is
  // listed again.
  std::optional<std::vector<std::uint64_t>> numbers_;
  bool tidied_ = false;  // the temporary files that dead writers left are removed once
};

}  // namespace job_log
