#pragma once
// One queued job: a command text and the volume label of the medium it is on.

#include <array>
#include <string>

namespace state {

struct JobEntry {
  std::string command;  // at most 128 characters
  std::string volumeId;
};

constexpr int kMaxJobs = 20;
// Slots 1..20 hold the queue; slot 0 is the shell itself in the job batch file.
using JobQueue = std::array<JobEntry, kMaxJobs + 1>;

}  // namespace state
