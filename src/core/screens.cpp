#include "core/screens.hpp"

#include <chrono>
#include <string>

#include "core/main_menu.hpp"
#include "dispatch/job_batch_writer.hpp"
#include "queues/message_queue_screen.hpp"
#include "signoff/sign_off_screen.hpp"
#include "state/error_trap.hpp"
#include "ui/field_editor.hpp"
#include "ui/screen_frame.hpp"

namespace core {

using state::JobEntry;
using state::ScreenId;
using state::Shell;
namespace {

// A screen that a later version of the shell provides: said on the message line for a few
// seconds (or until a key), then back to the main menu, or to the clock when nobody is on.
ScreenId NotYetBuilt(Shell& shell, const char* what) {
  shell.state.frame.messageText = std::string("DARO: ") + what + " is not yet available.";
  ui::ShowMessageLine(shell);
  shell.keyboard.WaitKey(std::chrono::seconds(6));
  return shell.state.signedOnUser != 0 ? ScreenId::kShowMenu : ScreenId::kSignOff;
}

ScreenId RunScreen(Shell& shell, ScreenId screen) {
  switch (screen) {
    case ScreenId::kSignOff:
      return signoff::ShowSignOffScreen(shell);
    case ScreenId::kShowMenu:
      return ShowMenu(shell);
    case ScreenId::kOpenMenu:
      return OpenMenuScreen(shell);
    case ScreenId::kPrompt:
      return Prompt(shell);
    case ScreenId::kMenuEditor:
      // Nothing will take the hand-over to the editor: the main menu goes on as before it.
      shell.state.screenFlags.enterMenuEditor = false;
      return NotYetBuilt(shell, "the menu editor");
    case ScreenId::kMessageQueue:
      return queues::ShowMessageQueueScreen(shell);
    case ScreenId::kJobQueue:
      return NotYetBuilt(shell, "the job queue screen");
    case ScreenId::kDispatch:
      return dispatch::WriteJobBatch(shell);
    case ScreenId::kEnd:
      break;
  }
  return ScreenId::kEnd;
}

}  // namespace

void AbandonQueue(Shell& shell) {
  shell.state.jobQueue[1] = JobEntry{"EXIT", ""};
  shell.state.jobCount = 1;
}

int RunScreens(Shell& shell, ScreenId first) {
  ScreenId next = first;
  while (next != ScreenId::kEnd) {
    try {
      next = RunScreen(shell, next);
    } catch (const state::AbortRun&) {
      AbandonQueue(shell);
      next = ScreenId::kDispatch;
    } catch (const ui::IdleLimitReached&) {
      next = ScreenId::kSignOff;
    }
  }
  return shell.exitCode;
}

}  // namespace core
