#include "core/screens.hpp"

#include <chrono>
#include <string>

#include "core/main_menu.hpp"
#include "core/startup.hpp"
#include "dispatch/job_batch_writer.hpp"
#include "queues/job_queue_screen.hpp"
#include "queues/message_queue_screen.hpp"
#include "signoff/sign_off_screen.hpp"
#include "state/screen_exit.hpp"
#include "ui/screen_frame.hpp"

namespace core {

using state::ResidentBlockProvider;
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

ScreenId RunScreen(Shell& shell, ResidentBlockProvider& blocks, ScreenId screen) {
  switch (screen) {
    case ScreenId::kStartUp:
      return StartUp(shell, blocks);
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
      return queues::ShowJobQueueScreen(shell);
    case ScreenId::kDispatch:
      return dispatch::WriteJobBatch(shell);
    case ScreenId::kEnd:
      break;
  }
  return ScreenId::kEnd;
}

}  // namespace

int RunScreens(Shell& shell, ResidentBlockProvider& blocks, ScreenId first) {
  ScreenId next = first;
  while (next != ScreenId::kEnd) {
    try {
      next = RunScreen(shell, blocks, next);
    } catch (const state::ScreenExit& exit) {
      next = exit.Resume(shell);
    }
  }
  return shell.exitCode;
}

}  // namespace core
