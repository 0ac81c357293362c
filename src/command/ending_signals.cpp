#include "command/ending_signals.hpp"

#include <unistd.h>

#include <chrono>
#include <csignal>

#include "command/dos_screen.hpp"
#include "processes/descendant_processes.hpp"
#include "processes/host_program.hpp"
#include "processes/pseudo_terminal_run.hpp"

namespace command {
namespace {

using namespace std::chrono_literals;

constexpr int kEndingSignals[] = {SIGHUP, SIGTERM, SIGUSR1};
// How long the running program has to end after SIGHUP, and what is left after it (a daemon
// of a job, a program that ignores SIGHUP) after SIGTERM.
constexpr auto kProgramGrace = 3s;
constexpr auto kLeftGrace = 1s;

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

void OnEndingSignal(int signal) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_IGN;  // the group's SIGHUP below is not for this process
  for (int ending : kEndingSignals) ::sigaction(ending, &action, nullptr);
  pc::PassOnPendingOutput(STDOUT_FILENO);  // what a program said last, often why it all ends
  SignalWhatRuns(SIGHUP);
  SignalWhatRuns(SIGCONT);  // a stopped program takes SIGHUP once it is continued
  if (pid_t child = pc::RunningHostProgram(); child > 0) pc::AwaitEnd(child, kProgramGrace);
  RestoreModesAtEnd();  // what the program set on the terminal and could not put back
  // Then whatever else this processor started and is still there, by process id.
  static pc::ProcessTable table;
  pc::EndDescendants(table, kLeftGrace, STDERR_FILENO, "daro-command");
  pc::CollectEndedChildren();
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
