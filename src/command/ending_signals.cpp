#include "command/ending_signals.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pc/host_program.hpp"
#include "pc/pseudo_terminal_run.hpp"

namespace command {
namespace {

constexpr int kEndingSignals[] = {SIGHUP, SIGTERM, SIGUSR1};
constexpr unsigned kGraceSeconds = 3;

// Async-signal-safe: kill(2) only. The whole group when this process leads it, else the child;
// and a program on the DOS screen's pseudo-terminal, whose session is its own.
void SignalWhatRuns(int signal) {
  pid_t child = pc::RunningHostProgram();
  if (::getpgrp() == ::getpid()) {
    ::kill(0, signal);
  } else if (child > 0) {
    ::kill(child, signal);
  }
  if (pid_t group = pc::RunningPseudoTerminalGroup(); group > 0) {
    if (child > 0) ::kill(child, signal);  // the leader of that session
    ::kill(-group, signal);
  }
}

void OnGraceOver(int) {
  SignalWhatRuns(SIGKILL);
  ::_exit(128 + SIGKILL);
}

void OnEndingSignal(int signal) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_IGN;  // the group's SIGHUP below is not for this process
  for (int ending : kEndingSignals) ::sigaction(ending, &action, nullptr);
  pc::PassOnPendingOutput(STDOUT_FILENO);  // what a program said last, often why it all ends
  action.sa_handler = OnGraceOver;
  ::sigaction(SIGALRM, &action, nullptr);
  SignalWhatRuns(SIGHUP);
  SignalWhatRuns(SIGCONT);  // a stopped program takes SIGHUP once it is continued
  ::alarm(kGraceSeconds);
  while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
  }
  ::_exit(signal == SIGUSR1 ? 1 : 128 + signal);
}

}  // namespace

void InstallEndingHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnEndingSignal;
  for (int signal : kEndingSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace command
