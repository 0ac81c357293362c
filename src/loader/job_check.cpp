#include "loader/job_check.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <exception>
#include <ostream>
#include <stdexcept>

#include "hardware/dos_state.hpp"
#include "hardware/drive_flags.hpp"
#include "home/machine_home.hpp"
#include "home/program_stub.hpp"
#include "home/session.hpp"
#include "loader/basic_program_copy.hpp"
#include "loader/executable_search.hpp"
#include "loader/job_prompts.hpp"
#include "loader/shell_start_gate.hpp"
#include "pc/real_machine.hpp"
#include "processes/host_program.hpp"

namespace loader {

using state::CommandClass;

namespace {

namespace fs = std::filesystem;

int ExitCodeOf(PromptOutcome outcome) {
  // Every outcome but a skip becomes a restart, kReady included, so CheckJob must test for kReady
  // before it calls this.
  return outcome == PromptOutcome::kOperatorSkipsJob ? kExitSkipJob : kExitRestartDaro;
}

bool ChecksVolumeLabel(const pc::MachineConfig& config, const JobArguments& job) {
  // The drive's entry is dereferenced without a test, which is why CheckJob asks whether the drive
  // exists first. Drive 3 (C:) is entry 2.
  const pc::DriveConfig& drive = *config.drives[static_cast<std::size_t>(job.drive - 1)];
  return !job.volumeLabel.empty() &&
         (drive.removable || (drive.tableByte & pc::kDriveVolumeChecked));
}

std::string DosName(const JobArguments& job) {
  return job.driveText + job.directory + job.fileName;
}

struct JobPlace {
  fs::path directory;  // on the host
  fs::path file;
};

// Finds the job's directory and file; what keeps the job from them, if anything.
std::optional<std::string> LocateJob(const JobArguments& job, const pc::Drives& drives,
                                     JobPlace& place) {
  // The directory is resolved on its own before the file, so that the operator is told which of
  // the two is missing. The place is filled in only when both are found.
  pc::DriveResult<fs::path> directory = drives.ResolveDirectory(job.drive, job.directory);
  if (!directory && directory.error().IsDevice()) {
    return "Drive " + job.driveText + " is not ready";
  }
  if (!directory) return "Directory " + job.directory + " not found on drive " + job.driveText;
  pc::DriveResult<fs::path> file = drives.ResolveFile(job.drive, job.directory + job.fileName);
  if (!file) return "File " + job.fileName + " not found in " + job.driveText + job.directory;
  place = {*directory, *file};
  return std::nullopt;
}

std::vector<std::string> SplitAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(" \t", at)) != std::string::npos) {
    std::size_t end = text.find_first_of(" \t", at);
    // For the last word end is npos; substr then stops at the end of the text, and the next search
    // finds nothing and ends the loop.
    words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

std::string FileNamePart(const std::string& dosPath) {
  // The colon counts as a separator too, so "C:COMMAND.COM" gives "COMMAND.COM" just as
  // "C:\COMMAND.COM" does.
  std::size_t separator = dosPath.find_last_of("\\/:");
  return separator == std::string::npos ? dosPath : dosPath.substr(separator + 1);
}

// The job has run whatever becomes of the note: a note that cannot be written is reported and
// the batch goes on as it would.
void NoteJobEnd(const pc::ProgramEnd& end, JobCheckContext& context) {
  if (!context.noteJobEnd) return;
  try {
    context.noteJobEnd(end);
  } catch (const std::exception& failure) {
    context.console.screen << "kipa: cannot note how the job ended: " << failure.what() << "\n";
  }
}

int Run(const fs::path& file, const std::vector<std::string>& argv, const fs::path& directory,
        JobCheckContext& context) {
  pc::HostProgram program{pc::ExecutableFor(file), argv, {}, directory};
  pc::ProgramEnd end;
  try {
    // A caller's runJob gets the program without environment or terminal; these are filled in only
    // when the program is started here.
    if (context.runJob) {
      end = context.runJob(program);
    } else {
      program.environment = pc::ProcessEnvironment();
      program.terminalFd = context.console.terminalFd;
      end = pc::RunHostProgram(program);
    }
  } catch (const std::exception& failure) {
    context.console.screen << "kipa: cannot start " << file.string() << ": " << failure.what()
                           << "\n";
    // Only a program that could not be started skips the job. Once it has run, the code is
    // kExitRunJob however it ended, and the way it ended goes to NoteJobEnd alone.
    return kExitSkipJob;
  }
  NoteJobEnd(end, context);
  return kExitRunJob;
}

int RunBatchFile(const JobArguments& job, const fs::path& directory, JobCheckContext& context) {
  std::ostream& screen = context.console.screen;
  std::optional<std::string> comspec = context.environment("COMSPEC");
  // A COMSPEC that is set but empty is treated like one that is not set.
  if (!comspec || comspec->empty()) {
    screen << "COMSPEC is not set: there is no command processor to run " << DosName(job) << "\n";
    return kExitSkipJob;
  }
  pc::DriveResult<fs::path> processor = context.drives.ResolveFile(*comspec);
  if (!processor) {
    screen << "Command processor " << *comspec << " not found\n";
    return kExitSkipJob;
  }
  // The command processor gets the job as a DOS path, not a host path. With
  // COMSPEC=C:\COMMAND.COM, the line "3,B:,,\,RUN.BAT, X Y" becomes COMMAND.COM /C B:\RUN.BAT X Y;
  // the blank that begins the parameters is dropped in the split.
  std::vector<std::string> argv{FileNamePart(*comspec), "/C", DosName(job)};
  for (std::string& word : SplitAtBlanks(job.parameters)) argv.push_back(std::move(word));
  return Run(*processor, argv, directory, context);
}

int RunBasicProgram(const fs::path& program, const fs::path& directory, JobCheckContext& context) {
  const std::string& name = context.config.basicInterpreter;
  std::optional<fs::path> interpreter =
      FindExecutable(name, context.environment("PATH").value_or(""));
  if (!interpreter) {
    context.console.screen << "The BASIC interpreter '" << name
                           << "' (basic in machine.toml) is not on the PATH\n";
    return kExitSkipJob;
  }
  try {
    // The copy must stay in scope until Run returns, since its destructor deletes the file the
    // interpreter reads. The interpreter still works in the job's own directory, not in the
    // temporary one.
    BasicProgramCopy copy(program);
    return Run(*interpreter, {name, copy.path().string()}, directory, context);
  } catch (const std::runtime_error& failure) {
    context.console.screen << "kipa: " << failure.what() << "\n";
    return kExitSkipJob;
  }
}

// The session ends here, with nothing more of the batch run: its holder ends it; where there
// is none, the command processor that runs the batch is ended.
[[noreturn]] void EndBatch() {
  // EndSession may return, and then the parent process is sent a hangup. The pause gives that time
  // to take effect before this process leaves with the restart code.
  pc::EndSession();
  ::kill(::getppid(), SIGHUP);
  ::sleep(5);
  ::_exit(kExitRestartDaro);
}

int SkipFor(const std::exception& failure, std::ostream& screen) {
  screen << "kipa: " << failure.what() << "\nThe job is skipped.\n";
  return kExitSkipJob;
}

std::optional<std::string> LookupEnvironment(const std::string& name) {
  const char* value = ::getenv(name.c_str());
  // Keeps a variable that is not set apart from one that is set to nothing.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

int CheckJob(const JobArguments& job, JobCheckContext& context) {
  // An internal command has no drive, directory or file, so the checks below have nothing to work
  // on.
  if (job.jobClass == CommandClass::kInternalCommand) return kExitRunJob;
  pc::Drives& drives = context.drives;
  if (!drives.Exists(job.drive)) {
    context.console.screen << "Drive " << job.driveText << " does not exist\n";
    return kExitSkipJob;
  }
  bool checkLabel = ChecksVolumeLabel(context.config, job);
  // A removable drive is waited for even when no label is to be checked; the empty label then
  // stands for any medium.
  if (checkLabel || drives.Removable(job.drive)) {
    PromptOutcome outcome = WaitForMedium(context.config, drives, job.drive,
                                          checkLabel ? job.volumeLabel : "", context.console);
    if (outcome != PromptOutcome::kReady) return ExitCodeOf(outcome);
  }
  JobPlace place;
  std::optional<std::string> problem = LocateJob(job, drives, place);
  // ChangeDirectory yields an error when it fails, so a true result here means trouble. It is
  // tried only once the directory and file have been found.
  if (!problem && drives.ChangeDirectory(job.drive, job.directory)) {
    problem = "Directory " + job.directory + " not found on drive " + job.driveText;
  }
  if (problem) return ExitCodeOf(AskSkipOrBack(*problem, context.console));
  // As CD and a change of drive leave it, so that the batch's "C:DARO.EXE" runs in it.
  drives.SetCurrentDrive(job.drive);

  switch (job.jobClass) {
    case CommandClass::kBatchFile:
      return RunBatchFile(job, place.directory, context);
    case CommandClass::kBasicProgram:
    case CommandClass::kBasicaProgram:
      return RunBasicProgram(place.file, place.directory, context);
    default:
      // Nothing has been started yet for this class: the drive and directory are set, and the
      // batch starts the program with its next lines.
      return kExitRunJob;
  }
}

int CheckBatchJob(const JobArguments& job, JobCheckContext& context,
                  const std::function<pc::StateFile()>& openResident,
                  const std::function<void()>& endSession) {
  // Tested before the shell's batch is composed, so a fault in the configured locations cannot
  // stop an internal command.
  if (job.jobClass == CommandClass::kInternalCommand) return kExitRunJob;
  ShellAloneBatch alone = ComposeShellAloneBatch(context.config);
  if (IsShellJob(job, alone)) {
    // The resident file is opened only for the shell's own job, and it stays open while the gate
    // works on its bytes.
    pc::StateFile resident = openResident();
    auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    if (OpenShellGate(alone, context.drives, resident.bytes(), now, context.console.screen) ==
        ShellGate::kEndSession) {
      // EndBatch leaves through _exit, which does not flush C++ streams, so the gate's last
      // message would be lost without this.
      context.console.screen.flush();
      endSession();
    }
  }
  return CheckJob(job, context);
}

int CheckBatchJobArguments(const std::vector<std::string>& args, JobCheckContext& context,
                           const std::function<pc::StateFile()>& openResident,
                           const std::function<void()>& endSession) {
  try {
    // Parsing is inside the try as well, so a malformed job line skips the job in the same way as
    // a failed check.
    return CheckBatchJob(ParseJobArguments(args), context, openResident, endSession);
  } catch (const std::exception& failure) {
    return SkipFor(failure, context.console.screen);
  }
}

int JobCheckCommand(const std::vector<std::string>& args, OperatorConsole& console) {
  try {
    // The line is parsed here just for its class, so that an internal command runs without the
    // machine's files being opened. CheckBatchJobArguments parses it again for the check itself.
    if (ParseJobArguments(args).jobClass == CommandClass::kInternalCommand) return kExitRunJob;
    pc::MachineHome home = pc::MachineHome::FromEnvironment();
    pc::MachineConfig config = home.LoadConfig();
    pc::StateFile dosFile = home.OpenDos();
    // The DOS state works on the bytes of dosFile and the drives on that state, so the three must
    // be made in this order and live until the check returns.
    pc::DosState dos(dosFile.bytes());
    pc::Drives drives(config, dos);
    JobCheckContext context{config, drives, console, LookupEnvironment, {}, {}};
    return CheckBatchJobArguments(
        args, context, [&home] { return home.OpenResident(); }, EndBatch);
  } catch (const std::exception& failure) {
    return SkipFor(failure, console.screen);
  }
}

}  // namespace loader
