/*
 * Abandons the queue by overwriting slot 1 and setting the count to 1.
 */
#include "state/error_trap.hpp"

#include "state/shell.hpp"

namespace state {

ScreenId AbortRun::Resume(Shell& shell) const {
  shell.state.jobQueue[1] = JobEntry{"EXIT", ""};
  shell.state.jobCount = 1;
  return ScreenId::kDispatch;
}

}  // namespace state
