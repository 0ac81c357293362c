#pragma once
// The command processor: runs command lines and batch files as DOS does. A line is a drive
// change ("A:"), one of the batch commands handled here (ECHO, REM, GOTO, IF, SHIFT, PAUSE,
// EXIT), an internal command, or the name of a program or batch file on the emulated drives.
// A batch file named inside a batch file takes the place of the running one; nothing returns
// to the caller.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/command_line.hpp"
#include "command/job_trace.hpp"
#include "command/processor_state.hpp"
#include "command/program_search.hpp"
#include "command/redirection.hpp"
#include "processes/pseudo_terminal_run.hpp"

namespace command {

class Processor {
 public:
  explicit Processor(ProcessorState& state);
  Processor(const Processor&) = delete;
  Processor& operator=(const Processor&) = delete;

  // Runs a line as typed (at the prompt, or given with /C), and a batch file it starts to the
  // end.
  void Execute(std::string_view line);
  // The prompt: one line at a time from the console until EXIT or the end of input.
  void Interactive();

 private:
  struct Batch {
    CommandFile file;
    std::vector<std::string> parameters;  // %0, %1, ...
    std::uint64_t offset = 0;
    bool isSession = false;  // the session's own batch, whose jobs are logged
  };

  void RunCommand(std::string_view line);
  void RunWords(const CommandParts& words, OpenedRedirection& redirection);
  bool RunBatchCommand(std::string_view name, std::string_view tail);
  void RunBatchLine();
  void StartBatch(const CommandFile& file, const CommandParts& words);
  void RunProgram(const CommandFile& file, std::string_view tail, OpenedRedirection& redirection);
  // Runs a host program: the shell on the terminal itself, everything else on a pseudo-terminal
  // of the DOS screen where this processor keeps one.
  pc::ProgramEnd RunOnScreen(pc::HostProgram program, const CommandFile& file);
  pc::ProgramEnd RunOnPseudoTerminal(pc::HostProgram program);
  // Whether `file` with `arguments` is the loader's check of a job of the session batch, which
  // this processor makes itself rather than starting the loader for it.
  bool ChecksJobHere(const CommandFile& file, const std::vector<std::string>& arguments) const;
  // The loader's check of a job, its exit code becoming ERRORLEVEL; a batch file or BASIC
  // program that it runs is this job's program.
  void CheckJob(const std::vector<std::string>& arguments);
  // A variable of the environment as the loader program would find it in its own.
  std::optional<std::string> LoaderVariable(const std::string& name) const;

  // The batch reached the label `line` (read at `labelOffset`, or a GOTO's target): the job
  // under way ends and, for a label of the session batch's jobs, the next one begins.
  void ReachLabel(std::string_view line, std::uint64_t labelOffset);
  void StartJob(std::uint64_t labelOffset);
  // Logs the job under way and, where it failed, says so and waits for a key.
  void FinishJob();

  void Echo(std::string_view tail);
  void If(std::string_view tail);
  void Goto(std::string_view tail);
  void Pause();
  // "Strike a key when ready . . . " and the key (nothing at the end of input).
  std::optional<char> WaitForKey();
  // Asks "Terminate batch job (Y/N)? " and ends the batch job on Y.
  void AskTerminateBatch();
  // Ends the batch; the session's own batch, which only EXIT ends, drops the jobs that are
  // left, names them until a key is struck, and starts the shell again.
  void EndBatchJob();

  std::string Prompt() const;
  void Say(std::string_view message);  // a line on the console

  ProcessorState& state_;
  std::optional<Batch> batch_;
  std::optional<JobTrace> job_;  // the job of the session batch under way
};

}  // namespace command
