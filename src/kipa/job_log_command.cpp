#include "kipa/job_log_command.hpp"

#include <ostream>

#include "base/decimal_number.hpp"
#include "job_log/job_log.hpp"
#include "kipa/job_line.hpp"

namespace kipa {

std::optional<std::uint64_t> ParseJobNumber(std::string_view text) {
  // Read as unsigned, so a sign ("+1", "-1") is refused as well.
  std::optional<std::uint64_t> number = pc::ParseDecimal<std::uint64_t>(text);
  // "0" is well-formed decimal but names no job, so it is refused just as "abc" is.
  if (!number || *number == 0) return std::nullopt;
  return number;
}

int ListJobs(const pc::MachineHome& home, std::ostream& out) {
  std::vector<job_log::JobRecord> records = job_log::JobLog(job_log::JobLogFolder(home)).List();
  if (records.empty()) {
    out << "No job has run yet.\n";
    return 0;
  }
  out << kipa::JobListHeader() << "\n";
  for (const job_log::JobRecord& record : records) out << kipa::FormatJobLine(record) << "\n";
  return 0;
}

int ShowJobOutput(const pc::MachineHome& home, std::uint64_t number, std::ostream& out,
                  std::ostream& err) {
  std::optional<job_log::JobRecord> record =
      job_log::JobLog(job_log::JobLogFolder(home)).Read(number);
  if (!record) {
    err << "kipa: no job " << number << " in the log\n";
    return 1;
  }
  out << record->output << std::flush;
  return 0;
}

}  // namespace kipa
