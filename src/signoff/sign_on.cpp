#include "signoff/sign_on.hpp"

#include <algorithm>
#include <string>

#include "state/key_codes.hpp"
#include "ui/system_messages.hpp"

namespace signoff {

using state::ResidentArea;
using state::SignOffState;

namespace {

constexpr int kIncorrectPassword = 10;

// Keeps the first `length` characters; the ones cut off are overwritten first, so that no part
// of a code lingers in the string's buffer.
void CutSignOnCode(SignOffState& signOff, std::size_t length) {
  std::string& code = signOff.signOnCode;
  if (code.size() <= length) return;
  std::fill(code.begin() + static_cast<std::ptrdiff_t>(length), code.end(), '\0');
  code.resize(length);
}

// The first user whose stored code is the one typed; 0 when there is none. A record with a
// shorter code never matches, since five characters are always typed.
int MatchingUser(const ResidentArea& area, const std::string& code) {
  for (int k = 1; k <= ResidentArea::kUserCount; ++k) {
    if (area.ReadUserRecord(k).code == code) return k;
  }
  return 0;
}

state::ScreenId SignOn(state::Shell& shell, int k) {
  state::ShellState& state = shell.state;
  state.signedOnUser = k;
  state.userLevel = shell.area.ReadUserRecord(k).level;
  // Another user than the last one starts again from the home menu.
  if (shell.area.ReadSignedOnUser() != k && shell.area.ReturnToHomeMenu(shell.currentMenu.title)) {
    state.screenFlags.ForgetMenu();
  }
  shell.area.SetSignedOnUser(k);
  shell.dos.RecordSignEvent({pc::SignEventKind::kSignOn, k, state.userLevel});
  return state::ScreenId::kShowMenu;
}

}  // namespace

void DropSignOnCode(SignOffState& signOff) {
  CutSignOnCode(signOff, 0);
  signOff.signOnLength = 0;
}

std::optional<state::ScreenId> TakeSignOnKey(state::Shell& shell, int c) {
  SignOffState& signOff = shell.signOff;
  if (c == state::kBackspaceCharacter && signOff.signOnLength > 0) --signOff.signOnLength;
  CutSignOnCode(signOff, static_cast<std::size_t>(signOff.signOnLength));
  if (c != state::kBackspaceCharacter) {
    ++signOff.signOnLength;
    signOff.signOnCode += ResidentArea::StoredCodeChar(static_cast<char>(c), signOff.signOnLength);
  }
  if (signOff.signOnLength < ResidentArea::kCodeLength) return std::nullopt;

  int k = MatchingUser(shell.area, signOff.signOnCode);
  // Dropped before anything else happens, so that not even the message's wait keeps it.
  DropSignOnCode(signOff);
  if (k != 0) return SignOn(shell, k);
  shell.state.signedOnUser = 0;
  shell.dos.RecordSignEvent({pc::SignEventKind::kRefusedCode, 0, 0});
  // The message's wait ended like a field: its key code stands as the last key.
  if (std::optional<int> keyCode = ui::ShowSysMessage(shell, kIncorrectPassword)) {
    signOff.lastKey = *keyCode;
  }
  return std::nullopt;
}

}  // namespace signoff
