#include "core/startup.hpp"

#include <string>

#include "checks/locate_program.hpp"
#include "core/previous_screen.hpp"
#include "state/error_trap.hpp"
#include "ui/screen_frame.hpp"

namespace core {

using state::FixedTexts;
using state::ResidentBlockProvider;
using state::ScreenId;
using state::Shell;
using state::ShellState;

namespace {

void ReadSettings(ShellState& state, const state::ResidentArea& area) {
  state.signedOnUser = area.ReadSignedOnUser();
  state::AreaSettings settings = area.ReadSettings();
  state.foreColour = settings.foreColour;
  state.backColour = settings.backColour;
  state.borderColour = settings.borderColour;
  state.highlightColour = settings.highlightColour;
  state.inputOptions = settings.inputOptions;
  state.idleMinutes = settings.idleMinutes;
  state.colourBurst = settings.colourSwitch;
  state.entryNumberAttribute =
      static_cast<std::uint8_t>((state.foreColour & 7) * 16 + (state.backColour & 15));
}

void FindCommandProcessor(Shell& shell) {
  // A refused location has been shown; the shell's drive is what its check found all the same.
  state::SpecParts parts = checks::LocateProgram(shell, "COM", "");
  ShellState& state = shell.state;
  state.shellDrive = parts.driveNumber;
  state.shellDriveText = parts.driveText;
  state.shellPath = parts.directory;
  state.shellVolume = shell.workingEntry.volumeId;
}

}  // namespace

void SetFixedTexts(FixedTexts& texts) {
  texts.menuKeyLabel = "  F9 Menu";
  texts.endKeyLabel = "  F10 End";
  texts.confirmSuffix = " - Are you sure ?";
  texts.separatorLine = " " + std::string(78, '\xC4');
}

ScreenId StartUp(Shell& shell, ResidentBlockProvider& blocks) {
  state::ErrorTrap& trap = shell.trap;
  ShellState& state = shell.state;
  trap.Step(20, [&] { SetFixedTexts(shell.texts); });
  trap.Step(30, [&] { state.frame.consoleRow = ScreenScan(shell.video, 0); });
  trap.Step(40, [&] { shell.area.AttachResidentArea(blocks); });
  trap.Step(50, [&] { ReadSettings(state, shell.area); });
  trap.Step(60, [&] {
    state.activePage = 0;
    state.visiblePage = 0;
    ui::ApplyPages(shell);
  });
  trap.Step(70, [&] {
    shell.video.WritePort(dos::kModeControlPort,
                          static_cast<std::uint8_t>(0x2D - 4 * state.colourBurst));
  });
  trap.Step(80, [&] { ui::ResetFieldSettings(shell.state); });
  trap.Step(90, [&] {
    state.defaultDrive = shell.dos.SelectDrive(0);
    state.defaultDriveText = std::string(1, static_cast<char>('A' + state.defaultDrive - 1)) + ":";
  });
  trap.Step(100, [&] { FindCommandProcessor(shell); });
  trap.Step(110, [&] {
    state.activePage = 1;
    ui::ApplyPages(shell);
  });
  trap.Step(120, [&] {
    bool intact = IntactMenuTest(shell.video, state.entryNumberAttribute);
    state.screenFlags = {.frameOnPage1 = intact, .menuListOnPage1 = intact};
  });
  return ChooseFirstScreen(shell);
}

ScreenId ChooseFirstScreen(Shell& shell) {
  ShellState& state = shell.state;
  // No user record is read in this case, so userLevel stays as it was.
  if (state.signedOnUser == 0) return ScreenId::kSignOff;
  shell.trap.Step(130,
                  [&] { state.userLevel = shell.area.ReadUserRecord(state.signedOnUser).level; });
  return ScreenId::kShowMenu;
}

}  // namespace core
