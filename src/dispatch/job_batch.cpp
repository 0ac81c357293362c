#include "dispatch/job_batch.hpp"

namespace dispatch {

using state::SpecParts;

namespace {

// The class the loader itself is written with; it is called with its own parameters.
constexpr int kLoaderClass = 9;

// One job as it goes into the batch file.
struct BatchJob {
  std::string command;
  std::string volumeId;
  SpecParts parts;
};

// "JOB" and the number with at least two digits.
std::string Label(int number) {
  return std::string("JOB") + (number < 10 ? "0" : "") + std::to_string(number);
}

class BatchText {
 public:
  BatchText(const BatchPlace& place, int lastJob) : place_(place), lastJob_(lastJob) {}

  void Line(const std::string& line) { text_ += line + "\r\n"; }

  void Block(int k, const BatchJob& job) {
    const SpecParts& parts = job.parts;
    // The loader's name overrides whatever class the check found, so that the loader is not called
    // to load itself.
    int jobClass = parts.name == "KIPA" ? kLoaderClass : static_cast<int>(parts.commandClass);
    std::string loader = place_.driveText + "KIPA";
    std::string file = parts.name + parts.extension;
    std::string location =
        parts.driveText + "," + job.volumeId + "," + parts.directory + "," + file;
    std::string commandLine = parts.driveText + file + parts.parameters;
    switch (jobClass) {
      case 0:
        // No loader call comes before a plain statement, so there is no exit code to test and the
        // job cannot be skipped.
        Line(commandLine);
        return;
      case 1:
        Prepare(k, "ECHO \n" + job.command, loader + " 1");
        Line(commandLine);
        return;
      case 2:
        Prepare(k, "ECHO \nLoading " + job.command, loader + " 2," + location);
        Line(commandLine);
        return;
      case 3:
      case 4:
      case 5:
        // The loader starts these itself, so no command line follows.
        Prepare(k, "ECHO \nLoading " + job.command,
                loader + " " + std::to_string(jobClass) + "," + location + "," + parts.parameters);
        return;
      case kLoaderClass:
        Line(CdLine());
        Line(loader + parts.parameters);
        // The job is itself the loader call, so its own exit code steers the batch.
        IfLines(k);
        return;
      default:
        // A menu is opened, never queued: nothing to run.
        return;
    }
  }

  std::string Take() { return std::move(text_); }

 private:
  std::string CdLine() const { return "CD " + place_.driveText + place_.directory; }

  void Prepare(int k, const std::string& echo, const std::string& loaderLine) {
    Line(echo);
    Line(CdLine());
    Line(loaderLine);
    IfLines(k);
  }

  void IfLines(int k) {
    // With three jobs queued, going back from job 0 leads to JOB03; with an empty queue lastJob_
    // is 0 and it leads to JOB00 again.
    int previous = k == 0 ? lastJob_ : k - 1;
    // IF ERRORLEVEL n holds for n and above, so the highest code must be tested first; with 1 in
    // front, codes 2 and 3 would also go back.
    Line("IF ERRORLEVEL 3 GOTO JOB00");
    Line("IF ERRORLEVEL 2 GOTO " + Label(k + 1));
    Line("IF ERRORLEVEL 1 GOTO " + Label(previous));
  }

  // Held by reference, so the place must outlive this object.
  const BatchPlace& place_;
  int lastJob_;
  std::string text_;
};

BatchJob ForBatch(std::string command, std::string volumeId, SpecParts parts) {
  if (volumeId == "*") volumeId.clear();
  return {std::move(command), std::move(volumeId), std::move(parts)};
}

}  // namespace

std::string ComposeJobBatch(const BatchPlace& place, const ShellJob& shell,
                            std::span<const state::JobEntry> queued, const JobCheck& check) {
  int lastJob = static_cast<int>(queued.size());
  BatchText batch(place, lastJob);
  batch.Line("ECHO OFF");
  batch.Line(":JOB00");
  batch.Block(0, ForBatch(shell.name, shell.volumeId, shell.parts));
  batch.Line(":JOB01");
  for (int k = 1; k <= lastJob; ++k) {
    const state::JobEntry& entry = queued[static_cast<std::size_t>(k - 1)];
    std::string command = entry.command == "EXIT" ? std::string(kExitJobLine) : entry.command;
    SpecParts parts = check(command);
    batch.Block(k, ForBatch(std::move(command), entry.volumeId, std::move(parts)));
    batch.Line(":" + Label(k + 1));
  }
  batch.Line("GOTO JOB00");
  batch.Line(":END");
  batch.Line("ECHO \nDARO Terminated");
  return batch.Take();
}

}  // namespace dispatch
