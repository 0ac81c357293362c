// daro-command, the command processor of the emulated PC.
//
//   daro-command                   the prompt, until EXIT or the end of input
//   daro-command /C COMMAND LINE   runs one command line (a batch file to its end) and exits
//                                  with its ERRORLEVEL
//
// Started from a host shell it opens the machine home (DARO_HOME), takes the session lock and
// makes the machine's environment its own; inside a session it uses the environment it has,
// and keeps the session lock that the launcher hands it until it ends.

#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/guarded_main.hpp"
#include "base/program_options.hpp"
#include "base/write_all.hpp"
#include "command/break_signal.hpp"
#include "command/descriptor_console.hpp"
#include "command/ending_signals.hpp"
#include "command/nesting_depth.hpp"
#include "command/processor.hpp"
#include "home/machine_home.hpp"
#include "home/session.hpp"
#include "job_log/job_log.hpp"
#include "processes/descendant_processes.hpp"
#include "terminal/terminal_mode_watch.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: daro-command                  the command prompt of the machine home DARO_HOME\n"
    "       daro-command /C COMMAND LINE  run one command line and exit with its ERRORLEVEL\n"
    "       daro-command --help | --version\n";

// The command line after /C, or nothing for the prompt; not valid for anything else.
struct Invocation {
  bool valid = true;
  std::optional<std::string> commandLine;
};

Invocation ParseArguments(const std::vector<std::string>& args) {
  if (args.empty()) return {};
  if (args[0] != "/C" && args[0] != "/c") return {false, std::nullopt};
  std::string line;
  for (std::size_t i = 1; i < args.size(); ++i) line += (i > 1 ? " " : "") + args[i];
  return {true, line};
}

// The processor keeps the DOS screen when it has the terminal to itself: its input and output
// are the terminal, and no processor around it keeps the screen already.
bool KeepsDosScreen() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1 &&
         std::getenv(command::kDosScreenVariable) == nullptr;
}

// What the session's jobs left running (daemons) ends with the session, each named.
void EndWhatJobsLeft() {
  static pc::ProcessTable table;
  pc::EndDescendants(table, std::chrono::seconds(1), STDERR_FILENO, "daro-command");
  pc::CollectEndedChildren();
}

int Run(const Invocation& invocation) {
  command::InstallEndingHandlers();
  std::optional<pc::SessionLock> handedOver = pc::SessionLock::Inherited();
  pc::MachineHome home = pc::MachineHome::FromEnvironment();
  pc::OpenedMachine opened = home.Open();
  bool startsSession = !pc::InSession();
  std::optional<pc::SessionLock> lock =
      startsSession ? pc::SessionLock::TryAcquire(home) : std::nullopt;
  if (startsSession && !lock) {
    std::fprintf(stderr, "daro-command: a session is already running on the machine home %s\n",
                 home.dir().c_str());
    return 1;
  }
  if (startsSession) {
    pc::EnterSession(opened.config);
    // A session's start, as kipa init's cold start: the last session's processor is gone.
    job_log::JobLog(job_log::JobLogFolder(home)).LinkLeftRecords();
  }
  // The session's holder adopts what its jobs leave running, so that it can end them.
  bool holdsSession = handedOver || lock;
  if (holdsSession) ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  pc::DosState dos(opened.dos.bytes());
  // The processor reads its batch file again for every line, mostly just after the batch was
  // rewritten in that directory: its listings of such directories are kept under a watch.
  pc::Drives drives(opened.config, dos, pc::JustChanged::kWatch);
  pc::SystemClock clock;
  pc::VideoMemory video(opened.video.bytes());
  std::optional<command::DosScreen> screen;
  if (KeepsDosScreen()) screen.emplace(STDIN_FILENO, STDOUT_FILENO, video);
  // The title from before the session comes back at its end, as the launcher does it.
  bool savesTitle = lock && screen;
  if (savesTitle) (void)pc::WriteAll(STDOUT_FILENO, pc::kSaveTitle);
  command::DescriptorConsole console(STDIN_FILENO, STDOUT_FILENO, screen ? &*screen : nullptr);
  command::ProcessorState state(drives, command::DosEnvironment::FromProcess(), console, clock);
  if (screen) state.screen = &*screen;
  command::JobLogging logging{job_log::JobLog(job_log::JobLogFolder(home)), home,
                              opened.config.pauseAfterFailedJob};
  if (pc::InSession()) state.jobLogging = &logging;
  state.config = &opened.config;
  state.printer = opened.config.printer;
  command::Processor processor(state);
  command::InstallBreakHandler();
  if (invocation.commandLine) {
    processor.Execute(*invocation.commandLine);
  } else {
    processor.Interactive();
  }
  // Nothing of the session outlives it, and the lock goes only after the last of it.
  if (holdsSession) EndWhatJobsLeft();
  if (savesTitle) (void)pc::WriteAll(STDOUT_FILENO, pc::kRestoreTitle);
  return state.errorLevel;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  constexpr pc::OptionSpec kOptions[] = {pc::kVersionOption};
  pc::ProgramArguments program;
  try {
    // Options end at /C: the command line behind it is DOS's, word for word.
    program = pc::ReadArguments(args, kOptions, pc::OptionPlace::kBeforeOperands);
  } catch (const pc::UsageError& refused) {
    return pc::RefuseUsage("daro-command", refused.why, kUsage, std::cerr);
  }
  if (auto answered = pc::AnswerStandardOptions("daro-command", program, kUsage, std::cout)) {
    return *answered;
  }
  Invocation invocation = ParseArguments(program.operands);
  if (!invocation.valid) {
    // Its only arguments are switches, as those of the DOS command processor.
    return pc::RefuseUsage("daro-command", "unknown option '" + program.operands[0] + "'", kUsage,
                           std::cerr);
  }
  if (command::NestedTooDeeply()) return 1;
  return pc::GuardedMain("daro-command", 1, [&] { return Run(invocation); });
}
