#include "kipa/session_start.hpp"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "base/clock.hpp"
#include "base/word_wrap.hpp"
#include "hardware/dos_state.hpp"
#include "hardware/drives.hpp"
#include "hardware/video_memory.hpp"
#include "home/machine_home.hpp"
#include "home/program_stub.hpp"
#include "home/session.hpp"
#include "kipa/default_home.hpp"
#include "kipa/home_check.hpp"
#include "kipa/kipa_init.hpp"
#include "kipa/session_supervisor.hpp"
#include "kipa/sign_on_code.hpp"
#include "pc/real_machine.hpp"
#include "processes/host_program.hpp"
#include "telo/reader_wait.hpp"
#include "telo/telo_command.hpp"
#include "terminal/terminal_check.hpp"
#include "terminal/terminal_session.hpp"

namespace kipa {
namespace {

// The terminal made ready for the session, once for all of it. The normal screen is cleared:
// it shows page 0, the DOS screen, blank after the cold start, and not what the host shell or
// the new home's notice left there. A terminal smaller than the PC's screen is asked to take its
// size. And the terminal is asked how wide it shows the glyphs of ambiguous width: DARO starts
// again after every job, and each would ask again and lose the keys typed meanwhile. Without
// an answer each DARO asks for itself, as it does outside a session.
void PrepareTerminal() {
  try {
    pc::TerminalSession terminal;
    terminal.Write("\x1b[0m\x1b[H\x1b[2J");
    terminal.AskForSize({pc::kRows, pc::kColumns});
    bool narrow = terminal.AmbiguousWidthIsNarrow();
    if (terminal.AmbiguousWidthAnswered()) {
      ::setenv(pc::kAmbiguousWidthVariable, narrow ? "1" : "2", 1);
    }
  } catch (const pc::NoTerminal&) {
    // DARO itself says so
  }
}

namespace fs = std::filesystem;

struct Refusal {
  std::string why;
};

// A new default home, its generated code shown with where to change it; the operator reads
// it before the clock screen covers it.
void CreateHome(const pc::MachineHome& home, std::istream& in, std::ostream& out) {
  std::optional<std::string> code = CreateDefaultHome(home.dir(), std::nullopt);
  std::string notice = "A new machine home is ready in " + home.dir().string() + ".\n";
  if (code) {
    notice += GeneratedCodeNotice(*code) +
              "Note it now: it is not shown again. To change it, edit [[users]] in " +
              home.ConfigFile().string() + " and run 'kipa init'.\n";
  }
  out << pc::WrapAtWords(notice) << "Press Enter to start DARO." << std::flush;
  std::string line;
  std::getline(in, line);
}

std::string EnvironmentValue(const pc::MachineConfig& config, const std::string& name) {
  for (const auto& [key, value] : config.environment) {
    if (key == "E" + name) return value;
  }
  for (const auto& [key, value] : config.environment) {
    if (key == name) return value;
  }
  return "";
}

// The host file of a DOS path such as C:\COMMAND.COM, on the machine's drives.
fs::path HostFileOf(const pc::MachineHome& home, const std::string& dosPath) {
  pc::OpenedMachine opened = home.Open();
  pc::DosState dos(opened.dos.bytes());
  pc::Drives drives(opened.config, dos);
  auto file = drives.ResolveFile(dosPath);
  if (!file) throw Refusal{"the command processor " + dosPath + " is not on the machine's drives"};
  return *file;
}

// The day's messages, as the message utility's daily run brings them, before the first shell
// starts: the shell would otherwise queue that run as a job of its own before it shows the
// clock. A report of a store that cannot be read waits for the operator here, before the
// shell's screens cover it; the day is recorded all the same, so it comes once.
void BringMessagesUpToDate(const pc::MachineHome& home, std::ostream& err) {
  pc::SystemClock clock;
  auto awaitReader = [](std::ostream& prompt) {
    telo::AwaitReader(STDIN_FILENO, prompt, telo::kReaderWaitLimit);
  };
  (void)telo::RefreshMessageBlock(home, clock, err, awaitReader);
}

int RunSession(const pc::MachineHome& home, std::ostream& err) {
  pc::MachineConfig config = home.LoadConfig();
  if (std::optional<std::string> refusal = SessionRefusal(home, config)) throw Refusal{*refusal};
  std::optional<pc::SessionLock> lock = pc::SessionLock::TryAcquire(home);
  if (!lock)
    throw Refusal{"a session is already running on the machine home " + home.dir().string()};

  InitHome(home.dir());  // a cold start: nobody signed on, the first menu current
  BringMessagesUpToDate(home, err);
  pc::EnterSession(config);
  PrepareTerminal();
  std::string comspec = EnvironmentValue(config, "COMSPEC");
  std::string batch = EnvironmentValue(config, "JSPEC") + "JOBQ.BAT";
  fs::path processor = pc::ExecutableFor(HostFileOf(home, comspec));
  SessionPrograms programs{
      {processor, {"COMMAND.COM", "/C", batch}, pc::ProcessEnvironment(), home.dir()},
      pc::OwnProgramDirectory() / "kipa",
      lock->fd(),
      home.VideoFile()};
  try {
    return SuperviseSession(programs, err);
  } catch (const pc::CannotExecute& failure) {
    err << "daro: cannot start the command processor " << processor.string() << ": "
        << failure.what() << "\n";
    return 1;
  }
}

}  // namespace

int StartSession(std::istream& in, std::ostream& out, std::ostream& err) {
  // Before anything is made or started: a session that cannot show its screens would fail
  // again at every start of DARO.
  const char* type = std::getenv("TERM");
  if (auto problem = pc::TerminalProblem(type ? std::optional<std::string>(type) : std::nullopt)) {
    err << "daro: " << *problem << "\n";
    return 1;
  }
  try {
    pc::MachineHome home = pc::MachineHome::FromEnvironment();
    if (!fs::exists(home.ConfigFile())) CreateHome(home, in, out);
    return RunSession(home, err);
  } catch (const Refusal& refusal) {
    err << "daro: " << refusal.why << "\n";
    return 1;
  }
}

}  // namespace kipa
