// kipa, the resident loader of the emulated PC.

#include <string>
#include <vector>

#include "base/guarded_main.hpp"
#include "base/standard_streams.hpp"
#include "home/session.hpp"
#include "kipa/kipa_command.hpp"
#include "loader/job_check.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // In a session kipa is a job of JOBQ.BAT, where 1 runs the previous job again: a failure
  // skips the job instead, as a refusal does.
  int failureStatus = pc::InSession() ? loader::kExitSkipJob : kipa::kExitRefused;
  return pc::GuardedMain("kipa", failureStatus, [&] {
    return kipa::RunKipa(args, pc::StandardOutput(), pc::StandardError());
  });
}
