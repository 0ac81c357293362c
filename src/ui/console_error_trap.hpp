#pragma once
// The error trap until the recovery options exist: the failure is reported as a console line
// on the DOS screen and the run is abandoned.

#include "core/shell.hpp"
#include "ui/error_trap.hpp"

namespace ui {

class ConsoleErrorTrap final : public ErrorTrap {
 public:
  void Attach(core::Shell& shell) { shell_ = &shell; }
  Recovery Report(const dos::RunError& error, int statementNumber) override;

 private:
  core::Shell* shell_ = nullptr;
};

}  // namespace ui
