#include "signoff/message_queue_watch.hpp"

#include "checks/locate_program.hpp"
#include "ui/screen_frame.hpp"

namespace signoff {
namespace {

constexpr char kJobQueueActive[] = "MSGQ Update Required - JOBQ Active";

// The update has to wait for the queued jobs; the notice stands until the message line is
// drawn again.
void ShowJobQueueActive(state::Shell& shell) {
  state::ShellState& state = shell.state;
  state.frame.promptText = shell.signOff.fillLine;
  state.frame.messageText = kJobQueueActive;
  state.field.editColour = state.highlightColour;
  ui::ShowPromptLine(shell);
}

}  // namespace

WatchResult CheckMessageQueueDay(state::Shell& shell) {
  state::ShellState& state = shell.state;
  if (shell.signOff.lastUpdateDay == shell.signOff.todayDay) return WatchResult::kNothingToDo;
  if (state.jobCount > 0) {
    ShowJobQueueActive(shell);
    return WatchResult::kNoticeShown;
  }
  // A refused location has been shown. Queuing the job anyway would run a broken command at
  // every start that reaches this screen, since only the utility records the day of update.
  if (shell.signOff.messageUtilityRefused) return WatchResult::kNothingToDo;
  state::SpecParts parts = checks::LocateProgram(shell, "M", "TELO.EXE 9");
  if (parts.resultCode != 0) {
    shell.signOff.messageUtilityRefused = true;
    return WatchResult::kNothingToDo;
  }
  state.jobQueue[1] = state::JobEntry{
      parts.driveText + parts.directory + parts.name + parts.extension + parts.parameters,
      shell.workingEntry.volumeId};
  state.jobCount = 1;
  return WatchResult::kDispatch;
}

}  // namespace signoff
