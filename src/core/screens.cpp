#include "core/screens.hpp"

#include "core/main_menu.hpp"
#include "core/not_yet_available.hpp"
#include "dispatch/job_batch_writer.hpp"
#include "signoff/sign_off_screen.hpp"
#include "ui/error_trap.hpp"
#include "ui/field_editor.hpp"
#include "ui/screen_frame.hpp"

namespace core {
namespace {

// The screens that later parts of the shell provide.
ScreenId NotYetBuilt(const char* what) {
  throw NotYetAvailable(what);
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
      return NotYetBuilt("the menu editor");
    case ScreenId::kMessageQueue:
      return NotYetBuilt("the message queue screen");
    case ScreenId::kJobQueue:
      return NotYetBuilt("the job queue screen");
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

// The run ends as the trap's Abort ends it, with the single job EXIT: the command processor
// would otherwise start the shell again at once, and reach the same missing screen for ever.
int EndNotYetAvailable(Shell& shell, const NotYetAvailable& missing) {
  AbandonQueue(shell);
  std::string line = std::string("DARO: ") + missing.what() + " is not yet available.";
  if (dispatch::WriteJobBatch(shell) != ScreenId::kEnd) {
    dispatch::EndWithoutBatch(shell, line);
    return shell.exitCode;
  }
  shell.video.ConsoleWrite(0, line + "\r\n", 0x07, 24);
  shell.exitCode = 1;
  return shell.exitCode;
}

int RunScreens(Shell& shell, ScreenId first) {
  ScreenId next = first;
  try {
    while (next != ScreenId::kEnd) {
      try {
        next = RunScreen(shell, next);
      } catch (const ui::AbortRun&) {
        AbandonQueue(shell);
        next = ScreenId::kDispatch;
      } catch (const ui::IdleLimitReached&) {
        next = ScreenId::kSignOff;
      }
    }
  } catch (const NotYetAvailable& missing) {
    return EndNotYetAvailable(shell, missing);
  }
  return shell.exitCode;
}

}  // namespace core
