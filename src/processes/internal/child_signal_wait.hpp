#pragma once
// Waiting in one ppoll for descriptors and for a child's change (its end, its stop) at once:
// SIGCHLD is blocked while the object lives, except inside a ppoll given `waitMask`, where it
// ends the wait. The caller's SIGCHLD action and signal mask come back at the end.
//
// The signals that end a caller (SIGHUP, SIGTERM, SIGUSR1) are let in only there too, so that
// a caller ending on one never does so between reading bytes and passing them on.

#include <signal.h>

namespace pc {

class ChildSignalWait {
 public:
  ChildSignalWait();
  ~ChildSignalWait();
  ChildSignalWait(const ChildSignalWait&) = delete;
  ChildSignalWait& operator=(const ChildSignalWait&) = delete;

  // The mask for ppoll: the one from before, SIGCHLD open.
  const sigset_t& waitMask() const { return waitMask_; }
  // The mask from before, for a child to run with.
  const sigset_t& maskBefore() const { return maskBefore_; }
  // Whether SIGCHLD came since the last call (a child may have changed); the look at the child
  // costs a system call, which a wait that ended for output need not pay.
  bool TakeChildSignal();

 private:
  struct sigaction actionBefore_ {};
  sigset_t maskBefore_{};
  sigset_t waitMask_{};
};

}  // namespace pc
