/*
 * Decides whether the shell may start again. ComposeShellAloneBatch makes the text JOBQ.BAT should
 * hold, IsShellJob uses it to recognise job 0, and OpenShellGate compares the file with it, counts
 * quick ends, rewrites the file if it differs and records the start. The count and the start time
 * live in the resident bytes, which carry them from one call to the next.
 */
#include "loader/shell_start_gate.hpp"

#include <strings.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "dos/replace_file.hpp"
#include "dos/run_error.hpp"
#include "hardware/resident_layout.hpp"

namespace loader {
namespace {

namespace layout = pc::resident;

constexpr std::string_view kShellFileName = "DARO.EXE";

// DOS names match in any case.
bool SameName(const std::string& a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Eight bytes, lowest first, whatever the host's byte order: 10 27 and six zeros give 0x2710,
// which is 10000.
std::uint64_t ReadStartedAt(std::span<const std::uint8_t> resident) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | resident[layout::kShellStartedAt + i];
  return value;
}

void WriteStartedAt(std::span<std::uint8_t> resident, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) {
    resident[layout::kShellStartedAt + i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

// The text of the file, or nothing when it cannot be read.
std::optional<std::string> Contents(const pc::Drives& drives, const std::string& dosPath) {
  auto file = drives.ResolveFile(dosPath);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void SayCannotStart(std::ostream& screen, const std::string& why) {
  screen << "kipa: " << why
         << ".\nDARO is not started again, so that no job of its last run runs twice; the "
            "session ends.\n";
}

}  // namespace

ShellAloneBatch ComposeShellAloneBatch(const pc::MachineConfig& config) {
  try {
    if (std::optional<InstallationBatch> batch = ComposeInstallationBatch(config)) {
      return {std::move(batch), ""};
    }
    return {std::nullopt, "the environment no longer says where JOBQ.BAT and DARO.EXE are"};
  } catch (const std::runtime_error& refusal) {
    // The refusal is kept as text, so that OpenShellGate can show it on the screen.
    return {std::nullopt, refusal.what()};
  }
}

bool IsShellJob(const JobArguments& job, const ShellAloneBatch& alone) {
  if (job.jobClass != state::CommandClass::kProgram) return false;
  // Without the place DSPEC names, the name that the job batch writer gives job 0 tells it.
  if (!alone.batch) return SameName(job.fileName, kShellFileName);
  return SameName(job.driveText + job.directory + job.fileName, alone.batch->shell);
}

ShellGate OpenShellGate(const ShellAloneBatch& alone, pc::Drives& drives,
                        std::span<std::uint8_t> resident, std::chrono::milliseconds now,
                        std::ostream& screen) {
  if (!alone.batch) {
    SayCannotStart(screen, alone.why);
    return ShellGate::kEndSession;
  }
  const InstallationBatch& batch = *alone.batch;
  // Equality means that the last run handed over no new batch. An unreadable file compares unequal
  // and is therefore written afresh below.
  bool shellAlone = Contents(drives, batch.file) == batch.text;

  std::uint64_t startedAt = ReadStartedAt(resident);
  auto sinceStart = now.count() - static_cast<std::int64_t>(startedAt);
  // Zero means that no start is on record, and a negative difference that the clock began anew;
  // neither counts as quick. With a start at 10000, an end at 12500 is quick (2500 < 3000), one at
  // 13000 is not.
  bool quickEnd = shellAlone && startedAt != 0 && sinceStart >= 0 && sinceStart < kQuickEnd.count();
  // Only an unbroken run counts: the first and second quick ends still start the shell, the third
  // ends the session, and any other end sets the count back to 0.
  int quickEnds = quickEnd ? resident[layout::kShellQuickEnds] + 1 : 0;
  resident[layout::kShellQuickEnds] = static_cast<std::uint8_t>(std::min(quickEnds, 255));
  if (quickEnds >= kMaxQuickEnds) {
    screen << "kipa: DARO has ended at once " << quickEnds
           << " times in a row without handing over a job batch; the session ends.\n"
              "What it said last stands above.\n";
    // Both are cleared, so a later start that finds these bytes begins a new count.
    resident[layout::kShellQuickEnds] = 0;
    WriteStartedAt(resident, 0);
    return ShellGate::kEndSession;
  }
  if (!shellAlone) {
    try {
      // In place: the command processor, its only reader, is the one writing it now, and the
      // shell starts after. One killed meanwhile ends the session, whose next start writes it
      // afresh.
      dos::RewriteFile(drives, batch.file, batch.text);
    } catch (const dos::RunError& error) {
      SayCannotStart(screen, batch.file + " cannot be emptied (" + error.what() + ")");
      return ShellGate::kEndSession;
    }
  }
  // Recorded last, once JOBQ.BAT holds the right text. The floor of 1 keeps a clock reading of 0
  // from looking like no start on record.
  WriteStartedAt(resident, static_cast<std::uint64_t>(std::max<std::int64_t>(now.count(), 1)));
  return ShellGate::kStart;
}

}  // namespace loader
