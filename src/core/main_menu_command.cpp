#include "core/main_menu_command.hpp"

#include <utility>

#include "checks/validate_spec.hpp"
#include "core/main_menu_list.hpp"
#include "menus/menu_file_store.hpp"
#include "state/job_entry.hpp"
#include "ui/system_messages.hpp"

namespace core {

using state::kMaxJobs;
using state::ScreenId;
using state::Shell;
using state::ShellState;
namespace {

constexpr int kAccessDenied = 11;
constexpr int kQueueOverrun = 20;
constexpr int kPlacedInQueue = 70;
constexpr int kQueueNowFull = 71;

ScreenId QueueJob(Shell& shell, state::JobEntry job) {
  ShellState& state = shell.state;
  if (state.jobCount >= kMaxJobs) return RefuseWith(shell, kQueueOverrun);
  ++state.jobCount;
  state.jobQueue[state.jobCount] = std::move(job);
  // In Execute mode the job batch runs every queued job, this one last.
  if (state.queueMode == state::QueueMode::kExecute) return ScreenId::kDispatch;
  return RefuseWith(shell, state.jobCount < kMaxJobs ? kPlacedInQueue : kQueueNowFull);
}

// The working entry, selected or typed: checked first, so that an invalid text is reported as
// such whoever typed it, and then weighed against the user's level.
ScreenId RunWorkingEntry(Shell& shell) {
  ShellState& state = shell.state;
  state::SpecParts parts = checks::ValidateSpec(shell, shell.workingEntry.fileSpec);
  if (parts.resultCode != 0) return RefuseWith(shell, parts.resultCode);
  if (state.userLevel > shell.workingEntry.securityLevel) return RefuseWith(shell, kAccessDenied);
  if (parts.commandClass == state::CommandClass::kMenuFile) {
    state.screenFlags.ForgetMenu();
    return ScreenId::kOpenMenu;
  }
  return QueueJob(shell, {shell.workingEntry.fileSpec, shell.workingEntry.volumeId});
}

}  // namespace

ScreenId RefuseWith(Shell& shell, int number) {
  ui::ShowSysMessage(shell, number);
  return ScreenId::kPrompt;
}

ScreenId SelectEntry(Shell& shell, int n) {
  // Before any menu has been opened there is no file to read: every entry is free.
  if (shell.currentMenu.fileSpec.empty()) return ScreenId::kPrompt;
  ReadMenuEntry(shell, n);
  if (shell.workingEntry.fileSpec.empty()) return ScreenId::kPrompt;
  return RunWorkingEntry(shell);
}

ScreenId SubmitCommandLine(Shell& shell, const std::string& line, int value) {
  if (line.empty()) return ScreenId::kPrompt;
  if (value >= 1 && value <= menus::kParentEntry) return SelectEntry(shell, value);
  shell.workingEntry = {};
  shell.workingEntry.fileSpec = line;  // a typed command has level 0 and no volume
  return RunWorkingEntry(shell);
}

}  // namespace core
