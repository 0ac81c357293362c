#include "processes/internal/session_leader.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace pc {
namespace {

void SetDefaultAction(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
}

void UseTerminal(int terminal, const sigset_t& programMask) {
  ::sigprocmask(SIG_SETMASK, &programMask, nullptr);
  ::dup2(terminal, STDIN_FILENO);
  ::dup2(terminal, STDOUT_FILENO);
  ::dup2(terminal, STDERR_FILENO);
}

void TakeTerminal(int terminal, const sigset_t& programMask) {
  ::prctl(PR_SET_PDEATHSIG, SIGHUP);
  ::setpgid(0, 0);
  // A background group that takes the terminal gets SIGTTOU; blocked until the mask is set.
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, nullptr);
  ::tcsetpgrp(terminal, ::getpid());
  UseTerminal(terminal, programMask);
}

// Ends the leader as the program ended: by the same signal, without a core of its own.
[[noreturn]] void EndBySignal(int signal) {
  rlimit noCore{};
  ::setrlimit(RLIMIT_CORE, &noCore);
  SetDefaultAction(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::kill(::getpid(), signal);
  ::_exit(128 + signal);
}

[[noreturn]] void WaitAsLeader(pid_t program) {
  // Nothing stays open here: the caller learns of the program's start from the program's
  // descriptors alone, and the terminal ends when the program's last holder closes it.
  ::close_range(0, ~0U, 0);
  // The caller dying or ending the run ends the leader, and the terminal's hang-up the program.
  // Every other signal is held back: the caller's handlers mean nothing in the leader, which
  // does not execve, and putting back each one would cost a system call per signal. SIGSTOP
  // and SIGCONT act all the same.
  SetDefaultAction(SIGHUP);
  SetDefaultAction(SIGTERM);
  sigset_t held;
  sigfillset(&held);
  sigdelset(&held, SIGHUP);
  sigdelset(&held, SIGTERM);
  ::sigprocmask(SIG_SETMASK, &held, nullptr);
  for (;;) {
    int status = 0;
    if (::waitpid(program, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      ::_exit(127);
    }
    if (WIFSTOPPED(status)) {
      ::kill(::getpid(), SIGSTOP);  // here until the caller continues the leader
      ::kill(-program, SIGCONT);
    } else if (WIFEXITED(status)) {
      ::_exit(WEXITSTATUS(status));
    } else if (WIFSIGNALED(status)) {
      EndBySignal(WTERMSIG(status));
    }
  }
}

// Standard descriptors are replaced by the terminal; it must not be one of them.
int AboveStandardDescriptors(int terminal) {
  return terminal <= STDERR_FILENO ? ::fcntl(terminal, F_DUPFD_CLOEXEC, STDERR_FILENO + 1)
                                   : terminal;
}

// A new session whose controlling terminal is `terminal`; returns the terminal's descriptor.
int NewSessionOn(int terminal) {
  terminal = AboveStandardDescriptors(terminal);
  if (::setsid() < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0) ::_exit(127);
  return terminal;
}

}  // namespace

void LeadSessionOnTerminal(int terminal, const sigset_t& programMask,
                           const std::function<void()>& becomeProgram) {
  terminal = NewSessionOn(terminal);
  // The leader's own signal handlers are the defaults already: the program's process may share
  // its memory until its execve.
  pid_t program = ::vfork();
  if (program == 0) {
    TakeTerminal(terminal, programMask);
    becomeProgram();
    ::_exit(127);
  }
  if (program < 0) ::_exit(127);
  WaitAsLeader(program);
}

}  // namespace pc
