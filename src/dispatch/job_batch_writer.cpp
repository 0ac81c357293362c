#include "dispatch/job_batch_writer.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <type_traits>

#include "checks/locate_file.hpp"
#include "checks/locate_program.hpp"
#include "checks/validate_spec.hpp"
#include "dispatch/job_batch.hpp"
#include "dos/bios_keyboard.hpp"
#include "dos/bios_video.hpp"
#include "dos/replace_file.hpp"
#include "menus/menu_file_store.hpp"
#include "state/error_trap.hpp"
#include "ui/colours.hpp"
#include "ui/screen_frame.hpp"
#include "ui/system_messages.hpp"

namespace dispatch {

using state::ScreenId;
using state::Shell;
using state::ShellState;

namespace {

constexpr int kBannerStep = 60010;
constexpr int kDosScreenStep = 60020;
constexpr int kLocateBatchStep = 60030;
constexpr int kFindBatchStep = 60040;
constexpr int kLocateShellStep = 60060;
constexpr int kWriteStep = 60070;
constexpr int kSignedOnUserStep = 60080;

constexpr std::uint8_t kShade = 0xB1;      // ▒
constexpr std::uint8_t kDoubleBar = 0xBA;  // ║
// Messages shown on the DOS screen do not wait; this long they stay in view all the same
// before the main menu covers them.
constexpr std::chrono::seconds kMessageWait(6);

// ▒▒▒▒▒║ Processing 3 JOBQ Entries ║▒▒▒▒▒ on row 1 of page 0, the words in reverse.
void DrawBanner(dos::BiosVideo& video, const ShellState& state) {
  std::string words = " Processing " + std::to_string(state.jobCount) + " JOBQ " +
                      (state.jobCount == 1 ? "Entry " : "Entries ");
  std::string shades(5, static_cast<char>(kShade));
  std::string bar(1, static_cast<char>(kDoubleBar));
  std::uint8_t normal = ui::Attribute(state.foreColour, state.backColour);
  std::uint8_t reverse = ui::Attribute(state.backColour, state.foreColour);
  int column = 1;
  for (auto [text, attribute] : {std::pair{shades + bar, normal}, std::pair{words, reverse},
                                 std::pair{bar + shades, normal}}) {
    for (char c : text) {
      video.WriteCell(0, 1, column++, static_cast<std::uint8_t>(c), attribute);
    }
  }
}

void ShowBanner(Shell& shell) {
  ShellState& state = shell.state;
  state.activePage = 0;
  ui::ApplyPages(shell);
  shell.dos.ClearRows(0, state.frame.firstClearRow, state.frame.lastClearRow, 7, 0);
  DrawBanner(shell.video, state);
}

// The DOS screen in view in 7 on 0, the console from row 2 on, and the menu file closed: the
// batch file is written with no other file open.
void ShowDosScreen(Shell& shell) {
  ShellState& state = shell.state;
  state.visiblePage = 0;
  ui::ApplyPages(shell);
  state.outputColour = 7;
  state.outputBackground = 0;
  shell.video.WritePort(dos::kColourSelectPort, 0);
  state.frame.consoleRow = 2;
  shell.video.SetCursor(0, 2, 1);
  menus::CloseMenuFile(shell);
  state.screenFlags.menuFileOpen = false;  // the main menu opens it again if it comes back
}

// Back to the main menu with the queue kept, once the message on the DOS screen has been seen.
ScreenId BackToMainMenu(dos::BiosKeyboard& keyboard) {
  keyboard.WaitKey(kMessageWait);
  return ScreenId::kShowMenu;
}

// Runs a step through the trap; nothing when the operator chose to go on without it.
template <typename Locate>
std::optional<std::invoke_result_t<Locate>> Located(state::ErrorTrap& trap, int step,
                                                    Locate locate) {
  std::optional<std::invoke_result_t<Locate>> result;
  trap.Step(step, [&] { result = locate(); });
  return result;
}

// The location of a program, checked; nothing when it was refused (the reason has been shown)
// or the operator went on without it.
std::optional<state::SpecParts> LocatedProgram(Shell& shell, int step, const std::string& key,
                                               const std::string& suffix) {
  auto parts = Located(shell.trap, step, [&] { return checks::LocateProgram(shell, key, suffix); });
  if (!parts || parts->resultCode != 0) return std::nullopt;
  return parts;
}

// Where JOBQ.BAT is (JSPEC), found there already: its name with drive and directory. Nothing
// when it is not; the reason has been shown.
std::optional<std::string> LocateBatchFile(Shell& shell, BatchPlace& place) {
  std::optional<state::SpecParts> checked =
      LocatedProgram(shell, kLocateBatchStep, "J", "JOBQ.BAT");
  if (!checked) return std::nullopt;
  const state::SpecParts& parts = *checked;
  place = {parts.driveText, checks::StripTrailingBackslash(parts.directory)};
  std::string file = parts.driveText + parts.directory + parts.name + parts.extension;
  auto found =
      Located(shell.trap, kFindBatchStep, [&] { return checks::LocateFile(shell, parts); });
  if (!found) return std::nullopt;
  if (*found != 0) {
    shell.state.frame.promptText.clear();
    ui::ShowSysMessage(shell, *found, parts);
    return std::nullopt;
  }
  return file;
}

// Job 0, the shell itself, where DSPEC says it is.
std::optional<ShellJob> LocateShell(Shell& shell) {
  std::optional<state::SpecParts> parts = LocatedProgram(shell, kLocateShellStep, "D", "DARO.EXE");
  if (!parts) return std::nullopt;
  return ShellJob{parts->name, shell.workingEntry.volumeId, *parts};
}

// Writes the batch, or names the main menu when a place cannot be located.
ScreenId HandOverQueue(Shell& shell) {
  ShellState& state = shell.state;
  shell.trap.Step(kBannerStep, [&] { ShowBanner(shell); });
  shell.trap.Step(kDosScreenStep, [&] { ShowDosScreen(shell); });
  BatchPlace place;
  std::optional<std::string> batchFile = LocateBatchFile(shell, place);
  if (!batchFile) return BackToMainMenu(shell.keyboard);
  std::optional<ShellJob> shellJob = LocateShell(shell);
  if (!shellJob) return BackToMainMenu(shell.keyboard);

  std::size_t jobCount = static_cast<std::size_t>(std::clamp(state.jobCount, 0, state::kMaxJobs));
  std::span<const state::JobEntry> queued(&state.jobQueue[1], jobCount);
  state.jobQueue[0] = {shellJob->name, shellJob->volumeId};
  shell.trap.Step(kWriteStep, [&] {
    std::string text = ComposeJobBatch(place, *shellJob, queued, [&](std::string_view command) {
      return checks::ValidateSpec(shell, command);
    });
    // Written afresh at a session's start: it need not wait for the disk.
    dos::ReplaceFile(shell.dos.drives(), *batchFile, text, dos::Replacement::kExchange);
  });
  shell.trap.Step(kSignedOnUserStep, [&] { shell.area.SetSignedOnUser(state.signedOnUser); });
  shell.exitCode = 0;
  return ScreenId::kEnd;
}

}  // namespace

ScreenId WriteJobBatch(Shell& shell) {
  try {
    return HandOverQueue(shell);
  } catch (const state::AbortRun&) {
    // The one screen exit not left to the screen loop: the loop would resume an Abort here, at
    // the job dispatch, with the single job EXIT, and so run into the same failure again and
    // again. The run ends now instead, and the session with it. Only storing the signed-on
    // user follows the write, and it uses the resident area that locating has used.
    return EndWithoutBatch(shell, "DARO: JOBQ.BAT was not written; the session ends.");
  }
}

ScreenId EndWithoutBatch(Shell& shell, const std::string& line) {
  ShellState& state = shell.state;
  state.activePage = 0;
  state.visiblePage = 0;
  shell.video.SetActivePage(0);
  shell.video.SetVisiblePage(0);
  state.frame.messageText = line;
  state.frame.promptText.clear();  // the screen's own prompt does not belong on the DOS screen
  ui::ShowMessageLine(shell);
  shell.video.ConsoleWrite(0, "\n", 0x07, 24);
  // The batch file would run on into the jobs it holds, or start the shell again into the
  // same failure: the session ends here, as EXIT would have ended it.
  shell.dos.EndSession();
  shell.exitCode = 1;
  return ScreenId::kEnd;
}

}  // namespace dispatch
