#include "pc/child_signal_wait.hpp"

#include <initializer_list>

namespace pc {
namespace {

// SIGCHLD must be caught, not ignored (an ignored SIGCHLD collects children unseen), for it to
// end a ppoll; the waiter looks at its child after every wait.
void OnChildChange(int) {}

}  // namespace

ChildSignalWait::ChildSignalWait() {
  sigset_t held;
  sigemptyset(&held);
  for (int signal : {SIGCHLD, SIGHUP, SIGTERM, SIGUSR1}) sigaddset(&held, signal);
  ::sigprocmask(SIG_BLOCK, &held, &maskBefore_);
  waitMask_ = maskBefore_;
  sigdelset(&waitMask_, SIGCHLD);
  struct sigaction action {};
  action.sa_handler = OnChildChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // and without SA_NOCLDSTOP: a stop is a change too
  ::sigaction(SIGCHLD, &action, &actionBefore_);
}

ChildSignalWait::~ChildSignalWait() {
  ::sigaction(SIGCHLD, &actionBefore_, nullptr);
  ::sigprocmask(SIG_SETMASK, &maskBefore_, nullptr);
}

}  // namespace pc
