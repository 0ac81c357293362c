#include "command/processor.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <system_error>

#include "command/batch_file.hpp"
#include "command/break_signal.hpp"
#include "command/command_words.hpp"
#include "command/console_stream.hpp"
#include "command/file_search.hpp"
#include "command/if_condition.hpp"
#include "command/internal_commands.hpp"
#include "command/percent_expansion.hpp"
#include "command/prompt.hpp"
#include "command/queued_jobs.hpp"
#include "command/session_batch.hpp"
#include "home/program_stub.hpp"
#include "home/session.hpp"
#include "loader/job_arguments.hpp"
#include "loader/job_check.hpp"
#include "processes/descendant_processes.hpp"
#include "processes/host_program.hpp"
#include "processes/pseudo_terminal_run.hpp"

namespace command {
namespace {

constexpr std::string_view kBatchCommands[] = {"ECHO",  "REM",   "GOTO", "IF",
                                               "SHIFT", "PAUSE", "EXIT"};

bool IsBatchCommand(std::string_view name) {
  return std::ranges::find(kBatchCommands, UpperCase(name)) != std::end(kBatchCommands);
}

bool IsProcessorCommand(std::string_view name) {
  return IsBatchCommand(name) || IsInternalCommand(name);
}

// A label names itself by its first eight characters, in any case.
std::string LabelKey(std::string_view text) {
  text = SkipBlanks(text);
  if (!text.empty() && text.front() == ':') text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !IsTailDelimiter(text[end])) ++end;
  // Longer labels meet in their first eight characters: ":PRINTJOB1" and "PRINTJOB2" both give
  // PRINTJOB.
  return UpperCase(text.substr(0, std::min<std::size_t>(end, 8)));
}

bool IsLabelLine(std::string_view line) {
  line = SkipBlanks(line);
  return !line.empty() && line.front() == ':';
}

// Points the processor's console elsewhere while the object lives.
class ConsoleSwap {
 public:
  ConsoleSwap(ProcessorState& state, Console& console) : state_(state), saved_(state.console) {
    // The new console is borrowed and must outlive this object; the destructor puts the old one
    // back, also when an exception leaves the block.
    state.console = &console;
  }
  ~ConsoleSwap() { state_.console = saved_; }
  ConsoleSwap(const ConsoleSwap&) = delete;
  ConsoleSwap& operator=(const ConsoleSwap&) = delete;

 private:
  ProcessorState& state_;
  Console* saved_;
};

// The host directory of the current directory of the current drive, where a program runs.
std::optional<std::filesystem::path> CurrentHostDirectory(const pc::Drives& drives) {
  int drive = drives.CurrentDrive();
  auto directory = drives.CurrentDirectory(drive);
  if (!directory) return std::nullopt;
  auto host = drives.ResolveDirectory(drive, "\\" + *directory);
  if (!host) return std::nullopt;
  return *host;
}

// The loader's check ends the session: its holder ends it and this processor with it; where
// this processor holds the session, it ends itself as the holder would.
[[noreturn]] void EndSessionFromCheck() {
  pc::EndSession();
  ::raise(SIGHUP);
  ::_exit(loader::kExitRestartDaro);
}

}  // namespace

Processor::Processor(ProcessorState& state) : state_(state) {
  // FOR runs its commands through this function; it captures this object, so state_.runLine must
  // not be called after the Processor is gone.
  state_.runLine = [this](std::string_view line) { RunCommand(line); };
}

void Processor::Say(std::string_view message) {
  state_.console->Write(std::string(message) + "\r\n");
}

std::string Processor::Prompt() const {
  std::string prompt = state_.environment.Get("PROMPT").value_or(std::string(kDefaultPrompt));
  return ExpandPrompt(prompt, state_.drives, state_.clock);
}

// Starting a batch only fills batch_; its lines run in the loop here. A batch that starts another
// is therefore replaced, not nested, and control does not come back to it.
void Processor::Execute(std::string_view line) {
  bool echo = state_.echo;
  RunCommand(line);
  if (!batch_) return;
  while (batch_ && !state_.exitRequested) RunBatchLine();
  // The last job has no following label to close it, so its record is written here.
  FinishJob();
  batch_.reset();
  state_.echo = echo;  // a batch file's ECHO OFF ends with it
}

void Processor::Interactive() {
  while (!state_.exitRequested) {
    if (state_.echo) state_.console->Write(Prompt());
    std::optional<std::string> line = state_.console->ReadLine();
    if (!line) {
      state_.console->Write("\r\n");
      return;
    }
    Execute(*line);
    if (!SkipBlanks(*line).empty()) state_.console->Write("\r\n");
  }
}

void Processor::RunCommand(std::string_view line) {
  // A remark is not looked into: a "|" or ">" in it is text.
  if (SameWord(SplitCommand(line, IsProcessorCommand).name, "REM")) return;
  Redirection redirection = ParseRedirection(line);
  if (redirection.pipe) {
    Say("Pipes (|) are not supported");
    return;
  }
  CommandParts words = SplitCommand(redirection.command, IsProcessorCommand);
  if (words.name.empty()) return;
  std::string failure;
  auto opened = OpenedRedirection::Open(
      redirection, state_.drives, [this] { return PrinterOf(state_); }, *state_.console, failure);
  if (!opened) {
    if (!failure.empty()) Say(failure);
    return;
  }
  {
    ConsoleSwap swap(state_, *opened);
    RunWords(words, *opened);
  }
  // Output that did not arrive fails the command, whatever the command itself reported.
  if (!opened->Finish()) state_.errorLevel = 1;
}

void Processor::RunWords(const CommandParts& words, OpenedRedirection& redirection) {
  // The order decides who gets a name: drive change, batch command, internal command, then a file.
  // A program called DIR is thus not reached by typing DIR.
  if (std::optional<int> drive = DriveChange(words)) {
    if (!state_.drives.SetCurrentDrive(*drive)) Say("Invalid drive specification");
    return;
  }
  if (RunBatchCommand(words.name, words.tail)) return;
  if (IsInternalCommand(words.name)) {
    RunInternalCommand(state_, words.name, words.tail);
    return;
  }
  std::optional<CommandFile> file = FindCommandFile(state_.drives, state_.environment, words.name);
  if (!file) {
    Say("Bad command or file name");
  } else if (file->isBatch) {
    StartBatch(*file, words);
  } else {
    RunProgram(*file, words.tail, redirection);
  }
}

bool Processor::RunBatchCommand(std::string_view name, std::string_view tail) {
  std::string command = UpperCase(name);
  if (command == "ECHO") {
    Echo(tail);
  } else if (command == "GOTO") {
    Goto(tail);
  } else if (command == "IF") {
    If(tail);
  } else if (command == "SHIFT") {
    // Parameter 0 is dropped and the rest move down, so what was %1 is from now on read as %0;
    // with none left, SHIFT does nothing.
    if (batch_ && !batch_->parameters.empty()) batch_->parameters.erase(batch_->parameters.begin());
  } else if (command == "PAUSE") {
    Pause();
  } else if (command == "EXIT") {
    state_.exitRequested = true;
  } else {
    return false;
  }
  return true;
}

void Processor::Echo(std::string_view tail) {
  // ECHO. shows what follows the dot, an empty line for nothing.
  if (!tail.empty() && tail.front() == '.') {
    Say(tail.substr(1));
    return;
  }
  std::string_view text = SkipBlanks(tail);
  // Blanks at the end are ignored only for recognising ON and OFF; other text is shown with them.
  std::string_view word = text;
  while (!word.empty() && IsBlank(word.back())) word.remove_suffix(1);
  std::string upper = UpperCase(word);
  if (text.empty()) {
    Say(state_.echo ? "ECHO is on" : "ECHO is off");
  } else if (upper == "ON" || upper == "OFF") {
    state_.echo = upper == "ON";
  } else {
    Say(text);
  }
}

void Processor::If(std::string_view tail) {
  // A name with wildcards exists when any file matches it, as DIR would list one.
  auto exists = [this](std::string_view name) {
    if (state_.drives.DeviceAt(name)) return true;  // "IF EXIST C:\DIR\NUL"
    FileSearch search = ParseFileSearch(state_.drives, name);
    auto matches = FindMatches(state_.drives, search);
    return matches.ok() && !matches->empty();
  };
  std::optional<GuardedCommand> guarded = ParseIf(tail, state_.errorLevel, exists);
  if (!guarded) {
    Say("Syntax error");
  } else if (guarded->holds) {
    // The guarded text goes through the full path again, so it can be another IF, a GOTO or the
    // start of a batch file.
    RunCommand(guarded->command);
  }
}

void Processor::Goto(std::string_view tail) {
  if (!batch_) return;
  std::string label = LabelKey(tail);
  try {
    auto host = state_.drives.ResolveFile(batch_->file.drive, batch_->file.path);
    // The search starts at the top of the file, so the first of several equal labels wins,
    // wherever the GOTO stands.
    std::uint64_t offset = 0;
    while (host && !label.empty()) {
      std::optional<BatchLine> line = ReadBatchLine(*host, offset);
      if (!line) break;
      std::uint64_t lineOffset = offset;
      offset = line->nextOffset;
      if (IsLabelLine(line->text) && LabelKey(line->text) == label) {
        // The offset must be set before ReachLabel, which compares it later to see whether the
        // batch was sent elsewhere.
        batch_->offset = offset;
        ReachLabel(line->text, lineOffset);
        return;
      }
    }
  } catch (const std::system_error&) {
  }
  // A missing file, a read error and an empty label also end up here and stop the batch.
  Say("Label not found");
  batch_.reset();
}

std::optional<char> Processor::WaitForKey() {
  state_.console->Write("Strike a key when ready . . . ");
  std::optional<char> key = state_.console->ReadKey();
  state_.console->Write("\r\n");
  return key;
}

void Processor::Pause() {
  // Ctrl+C arrives here as the character 3; at the end of input there is no key, and that is not
  // taken as a break.
  if (WaitForKey() == '\x03' && batch_) AskTerminateBatch();
}

void Processor::AskTerminateBatch() {
  state_.console->Write("Terminate batch job (Y/N)? ");
  for (;;) {
    std::optional<char> key = state_.console->ReadKey();
    if (!key) {
      // Nobody is left to answer: the batch ends, whichever it is, rather than start again.
      state_.console->Write("Y\r\n");
      batch_.reset();
      return;
    }
    char answer = static_cast<char>(std::toupper(static_cast<unsigned char>(*key)));
    if (answer != 'Y' && answer != 'N') continue;
    state_.console->Write(std::string(1, answer) + "\r\n");
    if (answer == 'Y') EndBatchJob();
    return;
  }
}

void Processor::EndBatchJob() {
  auto host = state_.drives.ResolveFile(batch_->file.drive, batch_->file.path);
  // Only the session batch in a session goes on to the shell; an ordinary batch file just ends.
  if (!host || !pc::InSession() || !IsSessionBatch(state_.drives, state_.environment, *host)) {
    batch_.reset();
    return;
  }
  std::vector<std::string> dropped;
  try {
    dropped = JobsBehind(*host, batch_->offset);
  } catch (const std::system_error&) {
    // The jobs cannot be named; the shell comes back all the same.
  }
  if (!dropped.empty()) {
    std::string list;
    for (const std::string& job : dropped) list += (list.empty() ? "" : ", ") + job;
    Say("Jobs dropped: " + list);
    // The shell's screen would cover the list at once.
    if (!WaitForKey()) {
      batch_.reset();  // nobody is left to read it, nor to use the shell
      return;
    }
  }
  // Goto passes through ReachLabel, which closes a job record that is still open; if the file
  // lacks the label, Goto ends the batch.
  Goto(kShellJobLabel);
}

void Processor::StartBatch(const CommandFile& file, const CommandParts& words) {
  std::vector<std::string> parameters{words.name};
  for (std::string& word : SplitWords(words.tail, IsTailDelimiter)) {
    parameters.push_back(std::move(word));
  }
  FinishJob();  // the session batch is left
  bool isSession =
      pc::InSession() && IsSessionBatch(state_.drives, state_.environment, file.hostPath);
  batch_ = Batch{file, std::move(parameters), 0, isSession};
}

// Both ways to a label, falling through in RunBatchLine and jumping in Goto, come here, so jobs
// are closed and opened alike in either case. batch_->offset must already lie behind the label.
void Processor::ReachLabel(std::string_view line, std::uint64_t labelOffset) {
  if (!batch_ || !batch_->isSession || state_.jobLogging == nullptr) return;
  std::uint64_t target = batch_->offset;
  FinishJob();
  // The wait for a failed job may have ended the batch or sent it elsewhere.
  if (!batch_ || batch_->offset != target) return;
  std::optional<int> number = JobLabel(line);
  if (number && *number > 0) StartJob(labelOffset);
}

void Processor::StartJob(std::uint64_t labelOffset) {
  std::optional<std::string> job;
  try {
    job = FirstJobBehind(batch_->file.hostPath, labelOffset);
  } catch (const std::system_error&) {
    return;  // the job cannot be named: it is not logged
  }
  if (!job) return;  // the way back to the shell, behind the last job
  job_.emplace(std::move(*job), std::chrono::system_clock::now(), std::chrono::steady_clock::now());
  if (state_.screen != nullptr) {
    state_.screen->SetCapture([this](std::string_view bytes) { job_->Capture(bytes); });
  }
}

void Processor::FinishJob() {
  if (!job_) return;
  if (state_.screen != nullptr) state_.screen->SetCapture({});
  job_log::JobRecord record = std::move(*job_).Finish(std::chrono::steady_clock::now());
  job_.reset();
  try {
    state_.jobLogging->log.Append(record);
  } catch (const std::exception& failure) {
    Say(std::string("The job log cannot be written: ") + failure.what());
  }
  // The operator who interrupted a job with Ctrl+C has been asked about it already.
  if (!JobFailed(record.end) || !state_.jobLogging->pauseAfterFailedJob) return;
  if (record.end->signal == SIGINT) return;
  Say(FailedJobNotice(*record.end));
  Pause();
}

void Processor::RunBatchLine() {
  // No program of this processor runs between lines: what ends now was adopted (a daemon of a
  // job that has ended) and would stay a zombie.
  pc::CollectEndedChildren();
  if (TakeBreak()) {
    state_.console->Write("\r\n");
    AskTerminateBatch();
    if (!batch_) return;
  }
  std::optional<BatchLine> line;
  auto host = state_.drives.ResolveFile(batch_->file.drive, batch_->file.path);
  try {
    if (host) line = ReadBatchLine(*host, batch_->offset);
  } catch (const std::system_error&) {
    host = pc::DriveError::Dos(pc::kFileNotFound);
  }
  if (!host) {
    Say("Batch file missing");
    batch_.reset();
    return;
  }
  if (!line) {
    batch_.reset();
    return;
  }
  std::uint64_t lineOffset = batch_->offset;
  batch_->offset = line->nextOffset;
  if (IsLabelLine(line->text)) {
    ReachLabel(line->text, lineOffset);
    return;
  }
  std::string text = ExpandPercents(line->text, batch_->parameters, state_.environment);
  std::string_view command = SkipBlanks(text);
  bool shown = state_.echo;
  if (!command.empty() && command.front() == '@') {
    shown = false;
    command.remove_prefix(1);
  }
  if (shown && !SkipBlanks(command).empty()) {
    state_.console->Write("\r\n" + Prompt() + std::string(command) + "\r\n");
  }
  RunCommand(command);
}

void Processor::RunProgram(const CommandFile& file, std::string_view tail,
                           OpenedRedirection& redirection) {
  std::optional<std::filesystem::path> workingDirectory = CurrentHostDirectory(state_.drives);
  if (!workingDirectory) {
    Say("Current drive is no longer valid");
    return;
  }
  std::vector<std::string> arguments{file.DosName()};
  for (std::string& word : SplitWords(tail, IsBlank)) arguments.push_back(std::move(word));
  if (ChecksJobHere(file, arguments)) {
    CheckJob({arguments.begin() + 1, arguments.end()});
    return;
  }
  pc::HostProgram program{file.hostPath,     std::move(arguments),  state_.environment.ForChild(),
                          *workingDirectory, redirection.inputFd(), redirection.outputFd()};
  program.file = pc::ExecutableFor(file.hostPath);  // a program stub: the binary beside this one
  try {
    pc::ProgramEnd end = RunOnScreen(std::move(program), file);
    state_.errorLevel = end.exitStatus;
    // The session batch's checks are made here (CheckJob); a program is the job's own.
    if (job_) job_->ProgramEnded(end);
    if (end.signal == SIGINT && batch_) {
      state_.console->Write("\r\n");  // after the ^C the terminal shows
      AskTerminateBatch();
    }
  } catch (const pc::CannotExecute&) {
    Say("Cannot execute " + file.DosName());
  } catch (const std::system_error& error) {
    Say("Cannot execute " + file.DosName() + ": " + error.what());
  }
}

pc::ProgramEnd Processor::RunOnScreen(pc::HostProgram program, const CommandFile& file) {
  DosScreen* screen = state_.screen;
  if (screen == nullptr) return pc::RunHostProgram(program);
  if (IsShellProgram(state_.drives, state_.environment, file.hostPath)) {
    // The shell shows its own pages on the terminal and keeps page 0 itself.
    pc::ProgramEnd end = pc::RunHostProgram(program);
    screen->TakeUpPageZero();
    return end;
  }
  return RunOnPseudoTerminal(std::move(program));
}

pc::ProgramEnd Processor::RunOnPseudoTerminal(pc::HostProgram program) {
  DosScreen* screen = state_.screen;
  if (screen == nullptr) return pc::RunHostProgram(program);
  program.environment.push_back(std::string(kDosScreenVariable) + "=1");
  // The modes the program set end with it, however it ended.
  struct ModesRestored {
    DosScreen& screen;
    ~ModesRestored() { screen.RestoreModes(); }
  } restored{*screen};
  return pc::RunOnPseudoTerminal(program, screen->keyboardFd(),
                                 [screen](std::string_view bytes) { screen->Show(bytes); });
}

bool Processor::ChecksJobHere(const CommandFile& file,
                              const std::vector<std::string>& arguments) const {
  // The null tests protect CheckJob, which dereferences config and jobLogging without asking. The
  // session test leaves a loader started from another batch to run as an ordinary program.
  return batch_ && batch_->isSession && state_.config != nullptr && state_.jobLogging != nullptr &&
         IsLoaderProgram(file.hostPath, batch_->file.hostPath) &&
         loader::IsJobCheck({arguments.begin() + 1, arguments.end()});
}

std::optional<std::string> Processor::LoaderVariable(const std::string& name) const {
  // The loader's environment is a child's, whose PATH is the host's.
  if (SameWord(name, "PATH")) return state_.environment.hostPath;
  return state_.environment.Get(name);
}

void Processor::CheckJob(const std::vector<std::string>& arguments) {
  ConsoleStreams streams(*state_.console);
  // Answers are typed in the terminal's line mode, as the loader program reads them.
  int terminalFd = state_.screen != nullptr ? state_.screen->keyboardFd() : -1;
  loader::OperatorConsole console{streams.in, streams.out, terminalFd};
  // Through the callbacks the check reads variables, reports a program's end to job_ and runs a
  // program on the DOS screen. The environment set in the program is replaced by ForChild() here,
  // whatever it held before.
  loader::JobCheckContext context{*state_.config,
                                  state_.drives,
                                  console,
                                  [this](const std::string& name) { return LoaderVariable(name); },
                                  [this](const pc::ProgramEnd& end) {
                                    if (job_) job_->ProgramEnded(end);
                                  },
                                  [this](pc::HostProgram program) {
                                    program.environment = state_.environment.ForChild();
                                    return RunOnPseudoTerminal(std::move(program));
                                  }};
  const pc::MachineHome& home = state_.jobLogging->home;
  int exitCode = loader::CheckBatchJobArguments(
      arguments, context, [&home] { return home.OpenResident(); }, EndSessionFromCheck);
  // What the check wrote must reach the console before the next batch line writes there directly.
  streams.out.flush();
  state_.errorLevel = exitCode;
  // A nonzero code marks the job as refused, but a program's end that was already reported takes
  // precedence in Finish.
  if (job_) job_->LoaderEnded(exitCode);
}

}  // namespace command
