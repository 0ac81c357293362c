#include "job_log/job_log.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string_view>
#include <system_error>

#include "base/decimal_number.hpp"
#include "home/private_file.hpp"
#include "processes/program_end_text.hpp"

namespace job_log {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr std::string_view kFormatLine = "daro job record 1";
constexpr std::string_view kSignFormatLine = "daro sign record 1";
constexpr std::string_view kRecordSuffix = ".job";
constexpr std::string_view kNotRun = "not run";
// 9999-12-31 23:59:59.999, far below where milliseconds overflow the clock's own unit.
constexpr std::int64_t kLatestMilliseconds = 253402300799999;

// "17.job" is record 17; "017.job" is no record, so that no two names share a number.
std::optional<std::uint64_t> RecordNumber(const fs::path& file) {
  std::string name = file.filename().string();
  if (!name.ends_with(kRecordSuffix) || name.starts_with('0')) return std::nullopt;
  return pc::ParseDecimal<std::uint64_t>(
      std::string_view(name).substr(0, name.size() - kRecordSuffix.size()));
}

fs::path RecordFile(const fs::path& folder, std::uint64_t number) {
  return folder / (std::to_string(number) + std::string(kRecordSuffix));
}

// The numbers of the records in the folder, lowest first; none when the folder is missing.
std::vector<std::uint64_t> RecordNumbers(const fs::path& folder) {
  std::vector<std::uint64_t> numbers;
  std::error_code error;
  for (fs::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) {
    if (std::optional<std::uint64_t> number = RecordNumber(at->path())) numbers.push_back(*number);
  }
  if (error && error != std::errc::no_such_file_or_directory) {
    throw std::system_error(error, folder.string());
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

std::int64_t Milliseconds(auto duration) {
  return std::chrono::duration_cast<milliseconds>(duration).count();
}

std::string SignRecordText(const JobRecord& record) {
  std::string text(kSignFormatLine);
  text += "\nat " + std::to_string(Milliseconds(record.started.time_since_epoch()));
  text += "\nevent " + std::string(pc::SignEventName(record.signEvent->kind));
  text += "\nuser " + std::to_string(record.signEvent->user);
  text += "\nlevel " + std::to_string(record.signEvent->level) + "\n";
  return text;
}

std::string RecordText(const JobRecord& record) {
  if (record.signEvent) return SignRecordText(record);
  std::string text(kFormatLine);
  text += "\nstarted " + std::to_string(Milliseconds(record.started.time_since_epoch()));
  text += "\nran " + std::to_string(Milliseconds(record.ran));
  text += "\nend " + (record.end ? pc::ProgramEndText(*record.end) : std::string(kNotRun));
  text += "\ncommand " + std::to_string(record.commandText.size()) + "\n" + record.commandText;
  text += "\noutput " + std::to_string(record.output.size()) + "\n" + record.output;
  return text;
}

// The value of the next line, which must be `key` and a blank before it.
std::optional<std::string> ReadField(std::istream& in, std::string_view key) {
  std::string line;
  if (!std::getline(in, line) || !line.starts_with(key) || line.size() <= key.size() ||
      line[key.size()] != ' ') {
    return std::nullopt;
  }
  return line.substr(key.size() + 1);
}

std::optional<std::int64_t> ReadMilliseconds(std::istream& in, std::string_view key) {
  std::optional<std::string> value = ReadField(in, key);
  std::optional<std::int64_t> number =
      value ? pc::ParseDecimal<std::int64_t>(*value) : std::nullopt;
  if (!number || *number < 0 || *number > kLatestMilliseconds) return std::nullopt;
  return number;
}

// The length given in the line `key`, when that many bytes are left in the file.
std::optional<std::size_t> ReadLength(std::istream& in, std::string_view key,
                                      std::uintmax_t fileSize) {
  std::optional<std::string> value = ReadField(in, key);
  std::optional<std::size_t> length = value ? pc::ParseDecimal<std::size_t>(*value) : std::nullopt;
  std::streamoff at = in.tellg();
  if (!length || at < 0 || *length > fileSize - static_cast<std::uintmax_t>(at)) {
    return std::nullopt;
  }
  return length;
}

std::optional<std::string> ReadBytes(std::istream& in, std::size_t length) {
  std::string bytes(length, '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(length))) return std::nullopt;
  return bytes;
}

std::chrono::system_clock::time_point TimeOfMilliseconds(std::int64_t count) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(milliseconds(count)));
}

std::optional<int> ReadSmallNumber(std::istream& in, std::string_view key) {
  std::optional<std::string> value = ReadField(in, key);
  return value ? pc::ParseDecimal<int>(*value) : std::nullopt;
}

// The rest of a sign record, after its first line; whole to its last line end.
std::optional<JobRecord> ReadSignRecord(std::istream& in) {
  std::optional<std::int64_t> at = ReadMilliseconds(in, "at");
  std::optional<std::string> event = ReadField(in, "event");
  std::optional<pc::SignEventKind> kind = event ? pc::ParseSignEventName(*event) : std::nullopt;
  std::optional<int> user = ReadSmallNumber(in, "user");
  std::optional<int> level = ReadSmallNumber(in, "level");
  // The last line ends with its line end (getline met the end of the file without one), and
  // nothing comes after it.
  bool endsWhole = !in.eof() && in.peek() == std::ifstream::traits_type::eof();
  if (!at || !kind || !user || !level || !endsWhole) {
    return std::nullopt;
  }
  JobRecord record;
  record.started = TimeOfMilliseconds(*at);
  record.signEvent = pc::SignEvent{*kind, *user, *level};
  return record;
}

std::optional<JobRecord> ReadRecord(const fs::path& file, bool withOutput) {
  std::error_code error;
  std::uintmax_t size = fs::file_size(file, error);  // fails for all but a regular file
  if (error) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string format;
  if (!std::getline(in, format)) return std::nullopt;
  if (format == kSignFormatLine) return ReadSignRecord(in);
  if (format != kFormatLine) return std::nullopt;
  JobRecord record;
  std::optional<std::int64_t> started = ReadMilliseconds(in, "started");
  std::optional<std::int64_t> ran = ReadMilliseconds(in, "ran");
  std::optional<std::string> end = ReadField(in, "end");
  if (!started || !ran || !end) return std::nullopt;
  record.started = TimeOfMilliseconds(*started);
  record.ran = milliseconds(*ran);
  if (*end != kNotRun) {
    record.end = pc::ParseProgramEndText(*end);
    if (!record.end) return std::nullopt;
  }
  std::optional<std::size_t> commandLength = ReadLength(in, "command", size);
  std::optional<std::string> command = commandLength ? ReadBytes(in, *commandLength) : std::nullopt;
  if (!command || in.get() != '\n') return std::nullopt;
  record.commandText = std::move(*command);
  // A record cut short is damaged, whether its output is wanted or not.
  std::optional<std::size_t> outputLength = ReadLength(in, "output", size);
  if (!outputLength || static_cast<std::uintmax_t>(in.tellg()) + *outputLength != size) {
    return std::nullopt;
  }
  if (withOutput) {
    std::optional<std::string> output = ReadBytes(in, *outputLength);
    if (!output) return std::nullopt;
    record.output = std::move(*output);
  }
  return record;
}

// Removes the oldest records beyond kKeptJobs, from the folder and from `numbers`.
void RemoveOldest(const fs::path& folder, std::vector<std::uint64_t>& numbers) {
  std::size_t surplus = numbers.size() > kKeptJobs ? numbers.size() - kKeptJobs : 0;
  for (std::size_t i = 0; i < surplus; ++i) {
    std::error_code ignored;  // another writer may have removed it already
    fs::remove(RecordFile(folder, numbers[i]), ignored);
  }
  numbers.erase(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(surplus));
}

// The files of the folder named as pc::WriteTemporaryFile names them.
std::vector<fs::path> TemporaryFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) {
    if (at->path().filename().string().starts_with(pc::kTemporaryPrefix))
      files.push_back(at->path());
  }
  return files;
}

}  // namespace

fs::path JobLogFolder(const pc::MachineHome& home) {
  return home.dir() / "jobs";
}

std::uint64_t JobLog::Append(JobRecord record) {
  if (record.output.size() > kKeptOutput) {
    record.output.erase(0, record.output.size() - kKeptOutput);
  }
  pc::MakePrivateFolder(folder_);
  if (!tidied_) {
    pc::RemoveStaleTemporaryFiles(folder_);
    tidied_ = true;
  }
  fs::path fresh = pc::WriteTemporaryFile(folder_, RecordText(record));
  try {
    return LinkUnderNextNumber(fresh);
  } catch (const std::system_error&) {
    ::unlink(fresh.c_str());
    throw;
  }
}

void JobLog::LinkLeftRecords() {
  struct Left {
    fs::path file;
    std::chrono::system_clock::time_point started;
  };
  std::vector<Left> whole;
  for (const fs::path& file : TemporaryFiles(folder_)) {
    std::error_code ignored;
    // A writer killed between the link and the unlink left a second name of a record that is
    // in the log already.
    bool linked = fs::hard_link_count(file, ignored) > 1;
    std::optional<JobRecord> record = linked ? std::nullopt : ReadRecord(file, false);
    if (record) {
      whole.push_back({file, record->started});
    } else {
      fs::remove(file, ignored);
    }
  }
  std::stable_sort(whole.begin(), whole.end(),
                   [](const Left& a, const Left& b) { return a.started < b.started; });
  for (const Left& left : whole) {
    try {
      LinkUnderNextNumber(left.file);
    } catch (const std::system_error&) {
      return;  // the folder takes no link now; Append tidies up what is left
    }
  }
}

// Another writer may take the number between the look and the link: then the folder is listed
// again and the next one is tried. Throws std::system_error, leaving `fresh` as it was.
std::uint64_t JobLog::LinkUnderNextNumber(const fs::path& fresh) {
  for (;;) {
    if (!numbers_) numbers_ = RecordNumbers(folder_);
    std::uint64_t number = numbers_->empty() ? 1 : numbers_->back() + 1;
    if (::link(fresh.c_str(), RecordFile(folder_, number).c_str()) == 0) {
      ::unlink(fresh.c_str());
      numbers_->push_back(number);
      RemoveOldest(folder_, *numbers_);
      return number;
    }
    int error = errno;
    numbers_.reset();
    if (error != EEXIST) throw std::system_error(error, std::generic_category(), folder_.string());
  }
}

std::vector<JobRecord> JobLog::List() const {
  std::vector<JobRecord> records;
  for (std::uint64_t number : RecordNumbers(folder_)) {
    if (std::optional<JobRecord> record = ReadRecord(RecordFile(folder_, number), false)) {
      record->number = number;
      records.push_back(std::move(*record));
    }
  }
  return records;
}

std::optional<JobRecord> JobLog::Read(std::uint64_t number) const {
  if (number == 0) return std::nullopt;  // "0.job" is no record's name
  std::optional<JobRecord> record = ReadRecord(RecordFile(folder_, number), true);
  if (record) record->number = number;
  return record;
}

}  // namespace job_log
