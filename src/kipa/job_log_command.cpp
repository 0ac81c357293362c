#include "kipa/job_log_command.hpp"

#include <charconv>
#include <ostream>

#include "pc/job_line.hpp"
#include "pc/job_log.hpp"

namespace kipa {

std::optional<std::uint64_t> ParseJobNumber(std::string_view text) {
  std::uint64_t number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || number == 0) {
    return std::nullopt;
  }
  return number;
}

int ListJobs(const pc::MachineHome& home, std::ostream& out) {
  std::vector<pc::JobRecord> records = pc::JobLog(pc::JobLogFolder(home)).List();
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
