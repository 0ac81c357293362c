#pragma once
// Ctrl+C (SIGINT) in the command processor. While the processor itself runs, Ctrl+C is noted
// and a read from the terminal is interrupted, so the prompt or the batch file can answer it,
// and Ctrl+\ (SIGQUIT) is ignored; while a host program runs, the processor ignores SIGINT and
// SIGQUIT and the program, in the same process group, gets them with their default actions
// (pc/ignored_interrupts.hpp).

#include <signal.h>

namespace command {

// Installs the handler that notes Ctrl+C, and ignores Ctrl+\.
void InstallBreakHandler();
// Whether Ctrl+C came since the last call.
bool TakeBreak();

}  // namespace command
