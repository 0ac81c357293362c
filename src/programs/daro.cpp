// daro: the shell. `daro --keys` shows what the terminal sends for each key.

#include <string>
#include <string_view>
#include <vector>

#include "audit/sign_event_trail.hpp"
#include "base/guarded_main.hpp"
#include "base/program_options.hpp"
#include "base/standard_streams.hpp"
#include "core/screens.hpp"
#include "daro/key_viewer.hpp"
#include "daro/login_shell.hpp"
#include "daro/menu_command.hpp"
#include "home/session.hpp"
#include "kipa/session_start.hpp"
#include "pc/real_machine.hpp"
#include "state/dos_resident_blocks.hpp"
#include "ui/operator_error_trap.hpp"

namespace {

// Settles the command line first and acts on it afterwards. The words of a login shell or of a
// `-c` call are taken out of the arguments before the ordinary options are read, and usage errors
// and refusals return before GuardedMain is entered. Inside it exactly one run is chosen: the key
// viewer, the menu file command, a new session started through kipa, or, inside a session, the
// shell's screens on the machine home.
constexpr std::string_view kUsage =
    "usage: daro          start a session on the machine home DARO_HOME (made when\n"
    "                     there is none); inside a session, the shell itself\n"
    "       daro -l       the same, as a login shell (as is daro under a name that\n"
    "                     begins with '-')\n"
    "       daro -c COMMAND\n"
    "                     refused: an account whose shell is DARO runs no host\n"
    "                     commands (but DARO itself, as sshd's ForceCommand asks)\n"
    "       daro --keys   show the PC key code of each key the terminal sends\n"
    "       daro menu dump FILE.MNU | daro menu build TEXT FILE.MNU\n"
    "                     menu files as text, and back\n"
    "       daro --help | --version\n";

constexpr pc::OptionSpec kOptions[] = {pc::kVersionOption, {"keys", ""}};

int RunShell(pc::Machine& machine) {
  dos::BiosVideo video(machine);
  dos::DosServices dos(machine);
  dos::BiosKeyboard keyboard(machine);
  dos::DosClock clock(machine);
  dos::Sound sound(machine);
  state::ResidentArea area;
  ui::OperatorErrorTrap trap;
  state::Shell shell{dos, video, keyboard, clock, sound, area, trap};
  // The shell is built with the trap and the trap is then given the shell, so this can come only
  // once both exist, and it must come before the screens run.
  trap.Install(shell);
  state::DosResidentBlocks blocks(dos);
  return core::RunScreens(shell, blocks);
}

}  // namespace

int main(int argc, char** argv) {
  // A login shell's name begins with '-' ("-daro"): it starts a session as `daro` does, so
  // only the words behind the name count.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Declared outside the try block because the operands and options are still needed after it.
  pc::ProgramArguments program;
  try {
    daro::ShellCall shell = daro::TakeShellWords(args);
    // A command that starts DARO itself is not refused: it falls through and runs as plain `daro`
    // does.
    if (shell.command && !daro::StartsDaroItself(*shell.command, "/proc/self/exe")) {
      pc::StandardError() << "daro: " << daro::HostCommandRefusal(*shell.command) << "\n";
      return 1;
    }
    // Words left over here are refused even where they are valid alone, as `--keys` is; the throw
    // lands in the handler below, like any other usage error.
    if ((shell.login || shell.command) && !args.empty()) {
      throw pc::UsageError{pc::UnknownArgument(args[0])};
    }
    program = pc::ReadArguments(args, kOptions, pc::OptionPlace::kBeforeOperands);
  } catch (const pc::UsageError& refused) {
    return pc::RefuseUsage("daro", refused.why, kUsage, pc::StandardError());
  }
  if (auto answered = pc::AnswerStandardOptions("daro", program, kUsage, pc::StandardOutput())) {
    return *answered;
  }
  const std::vector<std::string>& words = program.operands;
  bool isMenuCommand = !words.empty() && words[0] == "menu";
  // `--keys` takes no operand, so `daro --keys menu` is refused too; without it, `menu` is the
  // only first word accepted.
  if (!words.empty() && (program.Has("keys") || !isMenuCommand)) {
    return pc::RefuseUsage("daro", pc::UnknownArgument(words[0]), kUsage, pc::StandardError());
  }
  return pc::GuardedMain("daro", 1, [&] {
    if (program.Has("keys")) {
      pc::TerminalSession session;
      return daro::RunKeyViewer(session.fd(), session.fd());
    }
    if (isMenuCommand) {
      return daro::RunMenuCommand({words.begin() + 1, words.end()}, pc::StandardOutput(),
                                  pc::StandardError());
    }
    if (!pc::InSession()) {
      return kipa::StartSession(pc::StandardInput(), pc::StandardOutput(), pc::StandardError());
    }
    pc::MachineHome home = pc::MachineHome::FromEnvironment();
    pc::RealMachine real(home);
    // Set before the shell runs, so that sign events are recorded from its first screen on.
    real.machine().recordSignEvent = audit::HomeSignEventTrail(home);
    return RunShell(real.machine());
  });
}
