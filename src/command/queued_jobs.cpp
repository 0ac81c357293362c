#include "command/queued_jobs.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "command/batch_file.hpp"
#include "command/command_line.hpp"
#include "command/command_words.hpp"
#include "dispatch/job_batch.hpp"

namespace command {
namespace {

constexpr std::string_view kEchoLine = "ECHO \n";
constexpr std::string_view kLoading = "Loading ";

bool IsLabel(std::string_view line) {
  return SkipBlanks(line).starts_with(':');
}

// The text that names a job, from one line of its block; nothing for a CD line.
std::optional<std::string> JobText(std::string_view line) {
  if (line.size() > kEchoLine.size() && SameWord(line.substr(0, kEchoLine.size()), kEchoLine)) {
    std::string_view text = line.substr(kEchoLine.size());
    if (text.starts_with(kLoading)) text.remove_prefix(kLoading.size());
    return std::string(text);
  }
  if (SameWord(line.substr(0, 3), "CD ")) return std::nullopt;
  // The job the operator queued as EXIT, by that name.
  if (line == dispatch::kExitJobLine) return "EXIT";
  return std::string(line);
}

// The texts of at most `most` jobs behind `offset`, as JobsBehind names them.
std::vector<std::string> JobsBehindUpTo(const std::filesystem::path& batch, std::uint64_t offset,
                                        std::size_t most) {
  std::vector<std::string> jobs;
  // The job whose lines are being read; it counts once the label of the next job follows, for
  // the lines behind the last label are the way back to job 0.
  std::optional<std::string> pending;
  bool inJob = false;
  bool jobUnderWay = false;  // lines came before the first label
  BatchSnapshot text(batch);
  for (std::uint64_t at = offset; jobs.size() < most;) {
    std::optional<BatchLine> line = text.Line(at);
    if (!line) break;
    at = line->nextOffset;
    if (!IsLabel(line->text)) {
      if (inJob && !pending) pending = JobText(line->text);
      if (!inJob) jobUnderWay = true;
      continue;
    }
    std::optional<int> number = JobLabel(line->text);
    if (!number) break;                          // :END
    if (*number == 1 && jobUnderWay) return {};  // in job 0
    if (pending) jobs.push_back(std::move(*pending));
    pending.reset();
    inJob = *number > 0;
  }
  return jobs;
}

}  // namespace

std::optional<int> JobLabel(std::string_view line) {
  line = SkipBlanks(line);
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (!line.starts_with(':') || !SameWord(line.substr(1, 3), "JOB")) return std::nullopt;
  std::string_view digits = line.substr(std::min<std::size_t>(4, line.size()));
  int number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return number;
}

std::vector<std::string> JobsBehind(const std::filesystem::path& batch, std::uint64_t offset) {
  return JobsBehindUpTo(batch, offset, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> FirstJobBehind(const std::filesystem::path& batch,
                                          std::uint64_t offset) {
  std::vector<std::string> jobs = JobsBehindUpTo(batch, offset, 1);
  if (jobs.empty()) return std::nullopt;
  return std::move(jobs.front());
}

}  // namespace command
