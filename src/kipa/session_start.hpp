#pragma once
// `daro` started from a host shell: the start of a session. The machine home is made when
// there is none, refused when another session runs on it or when its environment lacks what
// DARO needs; then a cold start (`kipa init`), and the command processor runs JOBQ.BAT, whose
// first job is DARO, until the batch ends.

#include <istream>
#include <ostream>

namespace kipa {

// Returns the exit code of the session: the command processor's, or 1 after a refusal.
int StartSession(std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kipa
