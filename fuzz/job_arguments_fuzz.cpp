// The loader's job arguments (`class,drive,volume,directory,file[,parameters]`, split at blanks
// as the command processor splits them) from arbitrary bytes: either refused with
// std::invalid_argument, or parts that keep to their forms and that, joined again, parse to the
// same job.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "loader/job_arguments.hpp"

namespace {

// Aborts rather than asserts, so the checks also hold in a build with NDEBUG, and the fuzzer sees
// a failure as a crash.
void Require(bool condition) {
  if (!condition) std::abort();
}

// Keeps empty words: "a  b" with two blanks gives "a", "" and "b", and an empty text gives one
// empty word.
std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t blank = text.find(' ', start);
    if (blank == std::string::npos) blank = text.size();
    words.push_back(text.substr(start, blank - start));
    start = blank + 1;
  }
  return words;
}

// The class decides which parts are written: an internal command is its number alone, and a
// program leaves its parameters out. SameJob still compares those fields, so parsing the shorter
// text must give them the same values.
std::string Joined(const loader::JobArguments& job) {
  int jobClass = static_cast<int>(job.jobClass);
  std::string tail = std::to_string(jobClass);
  if (job.jobClass == state::CommandClass::kInternalCommand) return tail;
  tail += "," + job.driveText + "," + job.volumeLabel + "," + job.directory + "," + job.fileName;
  if (job.jobClass != state::CommandClass::kProgram) tail += "," + job.parameters;
  return tail;
}

void CheckParts(const loader::JobArguments& job) {
  int jobClass = static_cast<int>(job.jobClass);
  Require(jobClass >= 1 && jobClass <= 5);
  if (job.jobClass == state::CommandClass::kInternalCommand) return;
  Require(job.drive >= 1 && job.drive <= 26);
  // Drive 3 must read "C:", as 'A' + 3 - 1 is 'C'.
  Require(job.driveText == std::string(1, static_cast<char>('A' + job.drive - 1)) + ":");
  Require(job.volumeLabel.size() <= 11);
  Require(!job.directory.empty() && job.directory.front() == '\\' && job.directory.back() == '\\');
  // Joined separates the parts with commas, so a comma in the name would shift the parts after it.
  Require(!job.fileName.empty() && job.fileName.find_first_of("?*,\\") == std::string::npos);
}

bool SameJob(const loader::JobArguments& a, const loader::JobArguments& b) {
  return a.jobClass == b.jobClass && a.drive == b.drive && a.driveText == b.driveText &&
         a.volumeLabel == b.volumeLabel && a.directory == b.directory && a.fileName == b.fileName &&
         a.parameters == b.parameters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args =
      SplitAtBlanks(std::string(reinterpret_cast<const char*>(data), size));
  bool isCheck = loader::IsJobCheck(args);
  loader::JobArguments job;
  try {
    job = loader::ParseJobArguments(args);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  // Holds one way only: what parses must be recognised by IsJobCheck, but recognised arguments may
  // still be refused.
  Require(isCheck);
  CheckParts(job);
  // Outside the try, so a refusal of the joined text ends the run as a failure.
  Require(SameJob(loader::ParseJobArguments(SplitAtBlanks(Joined(job))), job));
  return 0;
}
