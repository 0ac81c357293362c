/*
 * Runs the shell as a chain in which each screen's function returns the id of the screen to run
 * next. RunScreens keeps that id and hands it to RunScreen, which maps it to the function. What
 * one screen leaves for another travels in the shared Shell, the exit code included.
 */
#include "core/screens.hpp"

#include "core/main_menu.hpp"
#include "core/startup.hpp"
#include "dispatch/job_batch_writer.hpp"
#include "editor/menu_editor.hpp"
#include "queues/job_queue_screen.hpp"
#include "queues/message_queue_screen.hpp"
#include "signoff/sign_off_screen.hpp"
#include "state/screen_exit.hpp"

namespace core {

using state::ResidentBlockProvider;
using state::ScreenId;
using state::Shell;
namespace {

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
      return editor::RunMenuEditor(shell);
    case ScreenId::kMessageQueue:
      return queues::ShowMessageQueueScreen(shell);
    case ScreenId::kJobQueue:
      return queues::ShowJobQueueScreen(shell);
    case ScreenId::kDispatch:
      return dispatch::WriteJobBatch(shell);
    case ScreenId::kEnd:
      break;
  }
  // An id without a case of its own ends the run as kEnd does.
  return ScreenId::kEnd;
}

}  // namespace

int RunScreens(Shell& shell, ResidentBlockProvider& blocks, ScreenId first) {
  ScreenId next = first;
  while (next != ScreenId::kEnd) {
    try {
      next = RunScreen(shell, blocks, next);
    } catch (const state::ScreenExit& exit) {
      // The throw skipped the assignment to next, so the exit itself supplies the id; without it
      // the same screen would run again.
      next = exit.Resume(shell);
    }
  }
  return shell.exitCode;
}

}  // namespace core
