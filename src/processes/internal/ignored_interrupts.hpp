#pragma once
// While a program waits for a child that has the terminal, Ctrl+C and Ctrl+\ are the child's
// alone: the waiting program ignores SIGINT and SIGQUIT, as a shell does.

#include <csignal>

namespace pc {

// SIGINT and SIGQUIT ignored for the object's lifetime.
class IgnoredInterrupts {
 public:
  IgnoredInterrupts();
  ~IgnoredInterrupts();
  IgnoredInterrupts(const IgnoredInterrupts&) = delete;
  IgnoredInterrupts& operator=(const IgnoredInterrupts&) = delete;

 private:
  struct sigaction oldInterrupt_ {};
  struct sigaction oldQuit_ {};
};

}  // namespace pc
