#pragma once
// The launcher holds the session: it runs the command processor in a process group of its own
// that has the terminal, keeps the loader's resident part going beside it, and makes the whole
// session one unit.
//
// - SIGTERM, SIGHUP or SIGINT to the launcher end every process of the session (the command
//   processor, DARO or the job it runs, the resident part); SIGUSR1 is a program of the session
//   asking for the end after it has said why on the terminal. However the session ends, the
//   launcher, their subreaper, waits for the last of its processes before it lets the lock go.
//   Ctrl+C at the terminal reaches only the foreground group, never the launcher.
// - If the launcher itself is killed, the command processor is told (SIGHUP on its parent's
//   death) and ends its group; it holds the session lock until it has ended.
// - If the command processor dies, the rest of its group is ended and the session is over.
// - Ctrl+Z stops the session's group: the launcher takes the terminal back and stops too, and
//   gives both back when it is continued.
// The terminal's settings are put back when the session ends on a signal. However it ends, the
// cursor is left on a clean line below the DOS screen's last text, for the host shell.

#include <ostream>

#include "processes/host_program.hpp"
#include "terminal/terminal_session.hpp"

namespace kipa {

struct SessionPrograms {
  pc::HostProgram processor;   // the command processor on JOBQ.BAT
  std::filesystem::path kipa;  // the loader, for its resident part
  int lockFd = -1;             // the session lock, handed to the command processor
  // The video memory whose page 0 is the DOS screen: the shell's prompt comes below its text.
  std::filesystem::path videoFile;
};

// Runs the session to its end. Returns the exit code: the command processor's, 128 + n when a
// signal n ended the session or the command processor, 1 when a program of the session asked
// for the end. Throws pc::CannotExecute when the command processor cannot be started, and
// pc::NoTerminal when there is no controlling terminal.
int SuperviseSession(const SessionPrograms& programs, std::ostream& err);

}  // namespace kipa
