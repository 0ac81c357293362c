#pragma once
// What every command of the processor works with: the drives of the machine, the
// environment, where output goes, and the switches the commands set.

#include <functional>
#include <string_view>

#include "base/clock.hpp"
#include "command/console.hpp"
#include "command/device_output.hpp"
#include "command/dos_environment.hpp"
#include "command/dos_screen.hpp"
#include "hardware/drives.hpp"
#include "home/machine_home.hpp"
#include "job_log/job_log.hpp"

namespace command {

// Where the jobs of the session batch are recorded, and whether a failed one waits for a key.
struct JobLogging {
  job_log::JobLog log;
  pc::MachineHome home;  // where the loader notes how a job that it ran ended
  bool pauseAfterFailedJob = true;
};

struct ProcessorState {
  ProcessorState(pc::Drives& machineDrives, DosEnvironment startEnvironment, Console& baseConsole,
                 pc::Clock& systemClock)
      : drives(machineDrives),
        environment(std::move(startEnvironment)),
        console(&baseConsole),
        clock(systemClock) {}

  pc::Drives& drives;
  DosEnvironment environment;
  Console* console;  // the current output and input; a redirection points it elsewhere
  pc::Clock& clock;
  // The DOS screen, where this processor keeps page 0 and runs programs on a pseudo-terminal;
  // nothing where the terminal is not its own (no terminal, or an outer processor keeps it).
  DosScreen* screen = nullptr;
  JobLogging* jobLogging = nullptr;  // nothing outside a session
  // The machine, for the loader's check that the session batch asks for before each job; with
  // nothing here the loader program makes that check.
  const pc::MachineConfig* config = nullptr;
  // The host command that PRN and LPT1..LPT3 are printed with (machine.toml's printer); empty
  // where none is named.
  std::string printer;
  bool echo = true;
  bool breakChecking = false;
  bool verify = false;
  int errorLevel = 0;          // the exit status of the last host program
  bool exitRequested = false;  // EXIT was given
  // Runs one command line as if it had been typed (FOR runs its command through this).
  std::function<void(std::string_view line)> runLine;
};

// How this processor prints: its printer, found along the host's search path.
inline Printer PrinterOf(const ProcessorState& state) {
  return {state.printer, state.environment.hostPath, state.environment.ForChild()};
}

}  // namespace command
