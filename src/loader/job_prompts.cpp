#include "loader/job_prompts.hpp"

#include <exception>
#include <optional>
#include <ostream>

#include "base/word_wrap.hpp"

namespace loader {
namespace {

std::string DriveText(int drive) {
  return std::string(1, static_cast<char>('A' + drive - 1)) + ":";
}

// `letter` must be a capital: the small one is worked out from it, 'D' - 'A' + 'a' giving 'd'. One
// character has to be the whole answer, so DISK1 is a name and no D.
bool Is(const std::string& answer, char letter) {
  return answer.size() == 1 && (answer[0] == letter || answer[0] == letter - 'A' + 'a');
}

// A label that cannot be read counts as no medium; an empty `label` is content with whatever
// medium is in.
bool HasMedium(const pc::Drives& drives, int drive, const std::string& label) {
  pc::DriveResult<std::string> found = drives.VolumeLabel(drive);
  return found && (label.empty() || *found == label);
}

void ShowInsertRequest(const pc::Drives& drives, int drive, const std::string& label,
                       MediaChoice choice, std::ostream& screen) {
  std::string diskette = label.empty() ? "a diskette" : "diskette " + label;
  screen << "Insert " << diskette << " in drive " << DriveText(drive) << "\n";
  if (drives.Removable(drive)) {
    std::string typed = choice == MediaChoice::kNamedMedia
                            ? "the name of a diskette"
                            : "the name of a diskette or a directory";
    screen << pc::WrapAtWords("Press Enter when it is in, or type " + typed +
                              " to put into drive " + DriveText(drive) +
                              ", S to skip this job, D to return to DARO: ");
  } else {
    screen << "Press Enter to look again, S to skip this job, D to return to DARO: ";
  }
}

}  // namespace

PromptOutcome WaitForMedium(const pc::MachineConfig& config, pc::Drives& drives, int drive,
                            const std::string& label, OperatorConsole& console,
                            MediaChoice choice) {
  while (!HasMedium(drives, drive, label)) {
    ShowInsertRequest(drives, drive, label, choice, console.screen);
    std::optional<std::string> answer = ReadAnswer(console);
    if (!answer || Is(*answer, 'D')) return PromptOutcome::kBackToDaro;
    if (Is(*answer, 'S')) return PromptOutcome::kOperatorSkipsJob;
    if (answer->empty()) continue;
    try {
      InsertMedium(config, drives, drive, *answer, choice, console.screen);
    } catch (const std::exception& refusal) {
      // A refused medium does not end the wait: the reason is shown and the request comes again.
      console.screen << pc::WrapAtWords(refusal.what()) << "\n";
    }
  }
  return PromptOutcome::kReady;
}

PromptOutcome AskSkipOrBack(const std::string& problem, OperatorConsole& console) {
  console.screen << pc::WrapAtWords(problem) << "\n";
  // Other answers are met with the same question, without showing the problem again.
  while (true) {
    console.screen << "Press Enter to skip this job, D to return to DARO: ";
    std::optional<std::string> answer = ReadAnswer(console);
    if (!answer || Is(*answer, 'D')) return PromptOutcome::kBackToDaro;
    if (answer->empty() || Is(*answer, 'S')) return PromptOutcome::kOperatorSkipsJob;
  }
}

}  // namespace loader
