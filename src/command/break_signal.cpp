#include "command/break_signal.hpp"

namespace command {
namespace {

volatile sig_atomic_t breakPressed = 0;

void NoteBreak(int) {
  breakPressed = 1;
}

}  // namespace

void InstallBreakHandler() {
  struct sigaction action {};
  action.sa_handler = NoteBreak;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a read from the terminal returns at once
  sigaction(SIGINT, &action, nullptr);
  // Ctrl+\ would end the processor, and with it the session and the jobs in its batch.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGQUIT, &ignore, nullptr);
}

bool TakeBreak() {
  bool pressed = breakPressed != 0;
  breakPressed = 0;
  return pressed;
}

}  // namespace command
