#pragma once
// The end of a run: the shell never runs a job itself. It writes the queue into JOBQ.BAT, the
// batch file that the command processor is executing at this moment (its job 0 started the
// shell), shows the hand-over on the DOS screen and ends; the command processor reads on in
// the new file at job 1, and its last label starts the shell again.

#include <string>

#include "state/screen_id.hpp"
#include "state/shell.hpp"

namespace dispatch {

// Writes jobs 1..jobCount of the queue into JOBQ.BAT in the directory JSPEC names, with the
// shell that DSPEC names as job 0, keeps the signed-on user for the next run and ends the run
// (exit code 0). Both places are located before anything is written, and the file is replaced
// in one step, so the command processor never reads a part of it. When either cannot be
// located the message is shown and the main menu comes back, with the queue kept and the file
// as it was. An abort of the error trap in here, where not even EXIT can be handed over, ends
// the session (EndWithoutBatch) instead of coming back here.
state::ScreenId WriteJobBatch(state::Shell& shell);

// Ends the run without a new job batch: the DOS screen in view, `line` as a console line on
// it, and the session ended (exit code 1 when there is none).
state::ScreenId EndWithoutBatch(state::Shell& shell, const std::string& line);

}  // namespace dispatch
