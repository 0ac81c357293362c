#pragma once
// The error trap of a run: reports a failure on the message line of the page in view, offers
// the recovery options on the prompt line, beeps, and waits for the digit of an option, with no
// time limit.
//
//   below 200   BAS001 - ERROR e IN LINE s          1=Ignore 2=Retry 3=Abort
//   200         ASM001 - ENVIRONMENT STRING '...'   3=Abort
//   201         ASM002 - ERROR r IN DIR FUNC f      1=Retry 2=Ignore 3=Abort
//   202         ASM003 - ERROR r IN FIND PROC       1=Retry 2=Ignore 3=Abort
//
// The action of an option is fixed by its number: 1 goes on after the failing step, 2 does it
// again, 3 abandons the run. After 201 and 202 the step after the failure is the location of the
// file again, so 1 retries it, and 2 raises the same failure once more.

#include "state/error_trap.hpp"
#include "state/shell.hpp"

namespace ui {

class OperatorErrorTrap final : public state::ErrorTrap {
 public:
  // The trap is installed before anything else of a run, and works on `shell` from then on.
  void Install(state::Shell& shell) { shell_ = &shell; }
  state::Recovery Report(const dos::RunError& error, int statementNumber) override;

 private:
  state::Shell* shell_ = nullptr;
};

}  // namespace ui
