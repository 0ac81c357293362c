#include "processes/internal/child_signal_wait.hpp"

#include <initializer_list>

namespace pc {
namespace {

volatile sig_atomic_t childSignalled = 0;

// SIGCHLD must be caught, not ignored (an ignored SIGCHLD collects children unseen), for it to
// end a ppoll; the waiter looks at its child after a wait that it ended.
void OnChildChange(int) {
  childSignalled = 1;
}

}  // namespace

ChildSignalWait::ChildSignalWait() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : {SIGCHLD, SIGHUP, SIGTERM, SIGUSR1}) sigaddset(&held, signal);
  ::sigprocmask(SIG_BLOCK, &held, &maskBefore_);
  childSignalled = 1;  // a change before this object was made is looked for once
  waitMask_ = maskBefore_;
  sigdelset(&waitMask_, SIGCHLD);
  struct sigaction action {};
  action.sa_handler = OnChildChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // and without SA_NOCLDSTOP: a stop is a change too
  ::sigaction(SIGCHLD, &action, &actionBefore_);
}

bool ChildSignalWait::TakeChildSignal() {
  bool came = childSignalled != 0;
  childSignalled = 0;
  return came;
}

ChildSignalWait::~ChildSignalWait() {
  ::sigaction(SIGCHLD, &actionBefore_, nullptr);
  ::sigprocmask(SIG_SETMASK, &maskBefore_, nullptr);
}

}  // namespace pc
