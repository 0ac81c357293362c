#include "core/startup.hpp"

#include <string>

#include "checks/locate_program.hpp"
#include "core/previous_screen.hpp"
#include "pc/resident_layout.hpp"
#include "state/error_trap.hpp"
#include "ui/screen_frame.hpp"

namespace core {

using state::FixedTexts;
using state::kFrameOnPage1;
using state::kMenuListOnPage1;
using state::ResidentArea;
using state::ResidentBlockProvider;
using state::ScreenId;
using state::Shell;
using state::ShellState;
namespace layout = pc::resident;

namespace {

void ReadSettings(Shell& shell) {
  ResidentArea& area = shell.area;
  ShellState& state = shell.state;
  state.signedOnUser = area.ReadAreaByte(layout::kSignedOnUser);
  state.foreColour = area.ReadAreaByte(layout::kForeColour);
  state.backColour = area.ReadAreaByte(layout::kBackColour);
  state.borderColour = area.ReadAreaByte(layout::kBorderColour);
  state.highlightColour = area.ReadAreaByte(layout::kHighlightColour);
  state.inputOptions =
      static_cast<std::uint16_t>(area.ReadAreaByte(layout::kInputOptionsLow) +
                                 256 * area.ReadAreaByte(layout::kInputOptionsHigh));
  state.idleMinutes = area.ReadAreaByte(layout::kIdleMinutes);
  state.colourBurst = area.ReadAreaByte(layout::kColourSwitch);
  state.entryNumberAttribute =
      static_cast<std::uint8_t>((state.foreColour & 7) * 16 + (state.backColour & 15));
}

void FindCommandProcessor(Shell& shell) {
  checks::LocateProgram(shell, "COM", "");
  ShellState& state = shell.state;
  state.shellDrive = shell.specParts.driveNumber;
  state.shellDriveText = shell.specParts.driveText;
  state.shellPath = shell.specParts.directory;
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
  trap.Step(50, [&] { ReadSettings(shell); });
  trap.Step(60, [&] {
    state.activePage = 0;
    state.visiblePage = 0;
    ui::ApplyPages(shell);
  });
  trap.Step(70, [&] {
    shell.video.WritePort(dos::kModeControlPort,
                          static_cast<std::uint8_t>(0x2D - 4 * state.colourBurst));
  });
  trap.Step(80, [&] { ui::ResetFieldSettings(shell); });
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
    state.screenFlags = IntactMenuTest(shell.video, state.entryNumberAttribute)
                            ? kFrameOnPage1 | kMenuListOnPage1
                            : 0;
  });
  return ChooseFirstScreen(shell);
}

ScreenId ChooseFirstScreen(Shell& shell) {
  ShellState& state = shell.state;
  if (state.signedOnUser == 0) return ScreenId::kSignOff;
  shell.trap.Step(130,
                  [&] { state.userLevel = shell.area.ReadUserRecord(state.signedOnUser).level; });
  return ScreenId::kShowMenu;
}

}  // namespace core
