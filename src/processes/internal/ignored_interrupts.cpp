/*
 * The constructor ignores SIGINT and SIGQUIT and keeps the actions they had, which the destructor
 * puts back; nested objects must therefore end in reverse order.
 */
#include "processes/internal/ignored_interrupts.hpp"

namespace pc {

IgnoredInterrupts::IgnoredInterrupts() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInterrupt_);
  sigaction(SIGQUIT, &ignore, &oldQuit_);
}

IgnoredInterrupts::~IgnoredInterrupts() {
  sigaction(SIGINT, &oldInterrupt_, nullptr);
  sigaction(SIGQUIT, &oldQuit_, nullptr);
}

}  // namespace pc
