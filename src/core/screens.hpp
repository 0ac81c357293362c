#pragma once
// The screens of the shell. A screen does its work and names the screen that comes next; one
// loop calls them in turn, so the stack never grows with the screens visited.

#include "core/shell.hpp"

namespace core {

enum class ScreenId {
  kSignOff,
  kShowMenu,
  kOpenMenu,
  kPrompt,
  kMenuEditor,
  kMessageQueue,
  kJobQueue,
  kDispatch,
  kEnd,  // the run is over; shell.exitCode is the process's exit status
};

// Runs screens from `first` on until one ends the run; returns the process exit status. The
// error trap's Abort goes on at the job dispatch.
int RunScreens(Shell& shell, ScreenId first);

// What the error trap's Abort leaves to the job dispatch: the single job EXIT.
void AbandonQueue(Shell& shell);

}  // namespace core
