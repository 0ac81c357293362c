#pragma once
// The screens of the shell, by name. A screen does its work and names the screen that comes
// next; one loop calls them in turn, so the stack never grows with the screens visited.

namespace state {

enum class ScreenId {
  kStartUp,  // the start of a run, which names the first screen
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

}  // namespace state
