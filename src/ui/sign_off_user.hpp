#pragma once
// Signing the user off, by a key or by the idle limit: the shell forgets who is signed on (the
// resident area keeps it until the job batch is written) and the audit trail gets a line.

#include "hardware/sign_event.hpp"
#include "state/shell.hpp"

namespace ui {

// Nothing happens when nobody is signed on (the message queue opened from the clock).
void SignOffUser(state::Shell& shell, pc::SignEventKind how);

}  // namespace ui
