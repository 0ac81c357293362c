/*
 * Records the event while the user's number is still known, then clears it, so a repeated call
 * does nothing.
 */
#include "ui/sign_off_user.hpp"

namespace ui {

void SignOffUser(state::Shell& shell, pc::SignEventKind how) {
  state::ShellState& state = shell.state;
  if (state.signedOnUser == 0) return;
  shell.dos.RecordSignEvent({how, state.signedOnUser, state.userLevel});
  state.signedOnUser = 0;
}

}  // namespace ui
