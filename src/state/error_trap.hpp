#pragma once
// The one place where the failures of the shell's steps end. A step that can fail runs as
// trap.Step(statementNumber, [&] { ... }); a run-time failure inside is reported, and then the
// run goes on after the step (Ignore), does the step again (Retry), or is abandoned (Abort:
// the job dispatch runs with the single job EXIT).

#include <utility>

#include "dos/run_error.hpp"
#include "state/screen_exit.hpp"

namespace state {

// Thrown by Abort: the queue is abandoned for the single job EXIT, and the run goes on at the
// job dispatch.
struct AbortRun : ScreenExit {
  ScreenId Resume(Shell& shell) const override;
};

enum class Recovery { kIgnore, kRetry, kAbort };

class ErrorTrap {
 public:
  virtual ~ErrorTrap() = default;

  template <typename Operation>
  void Step(int statementNumber, Operation&& operation) {
    for (;;) {
      try {
        std::forward<Operation>(operation)();
        return;
      } catch (const dos::RunError& error) {
        switch (Report(error, statementNumber)) {
          case Recovery::kIgnore:
            return;
          case Recovery::kRetry:
            continue;
          case Recovery::kAbort:
            throw AbortRun{};
        }
      }
    }
  }

  // Shows the failure and waits for the operator's choice.
  virtual Recovery Report(const dos::RunError& error, int statementNumber) = 0;
};

}  // namespace state
