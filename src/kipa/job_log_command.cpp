/*
 * Reads the job log of a machine home afresh on each call and prints either its list or the output
 * of one job. The number typed by the operator is parsed apart from the lookup, so a malformed
 * number and an absent job end differently.
 */
#include "kipa/job_log_command.hpp"

#include <ostream>

#include "pc/decimal_number.hpp"
#include "pc/job_line.hpp"
#include "pc/job_log.hpp"

namespace kipa {

std::optional<std::uint64_t> ParseJobNumber(std::string_view text) {
  // Read as unsigned, so a sign ("+1", "-1") is refused as well.
  std::optional<std::uint64_t> number = pc::ParseDecimal<std::uint64_t>(text);
  // "0" is well-formed decimal but names no job, so it is refused just as "abc" is.
  if (!number || *number == 0) return std::nullopt;
  return number;
}

int ListJobs(const pc::MachineHome& home, std::ostream& out) {
  std::vector<pc::JobRecord> records = pc::JobLog(pc::JobLogFolder(home)).List();
  // An empty log is no failure: a sentence takes the place of the header and the status stays 0.
  if (records.empty()) {
    out << "No job has run yet.\n";
    return 0;
  }
  out << pc::JobListHeader() << "\n";
  for (const pc::JobRecord& record : records) out << pc::FormatJobLine(record) << "\n";
  return 0;
}

int ShowJobOutput(const pc::MachineHome& home, std::uint64_t number, std::ostream& out,
                  std::ostream& err) {
  std::optional<pc::JobRecord> record = pc::JobLog(pc::JobLogFolder(home)).Read(number);
  if (!record) {
    err << "kipa: no job " << number << " in the log\n";
    return 1;
  }
  out << record->output << std::flush;
  return 0;
}

}  // namespace kipa
