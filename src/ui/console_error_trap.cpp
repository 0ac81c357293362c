/*
 * Puts a run error into the frame's message and prompt texts on page 0 and answers with an abort;
 * until Attach has been called, the error is thrown on to the caller instead.
 */
#include "ui/console_error_trap.hpp"

#include <string>

#include "ui/screen_frame.hpp"

namespace ui {

Recovery ConsoleErrorTrap::Report(const dos::RunError& error, int statementNumber) {
  if (shell_ == nullptr) throw error;
  core::Shell& shell = *shell_;
  // The shell state and the video each keep page numbers, so both are set.
  shell.state.activePage = 0;
  shell.state.visiblePage = 0;
  shell.video.SetActivePage(0);
  shell.video.SetVisiblePage(0);
  shell.state.frame.messageText = "BAS001 - ERROR " + std::to_string(error.errorNumber()) +
                                  " IN LINE " + std::to_string(statementNumber);
  shell.state.frame.promptText = "The recovery options are not yet available: DARO ends.";
  ShowPromptLine(shell);
  return Recovery::kAbort;
}

}  // namespace ui
