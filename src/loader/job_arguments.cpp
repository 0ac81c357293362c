#include "loader/job_arguments.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>

#include "checks/validate_spec.hpp"
#include "hardware/volume_label.hpp"

namespace loader {

using state::CommandClass;

namespace {

std::invalid_argument Malformed(const std::string& why) {
  return std::invalid_argument(why);
}

std::string Quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

std::string JoinedTail(const std::vector<std::string>& args) {
  std::string tail;
  // A blank goes in only once there is text, so the tail begins with the class digit.
  // "3,B:,,\,RUN.BAT," and "X" give "3,B:,,\,RUN.BAT, X".
  for (const auto& arg : args) tail += (tail.empty() ? "" : " ") + arg;
  return tail;
}

// The first `count` comma-separated fields; the last one keeps whatever follows.
std::vector<std::string> SplitFields(std::string_view text, std::size_t count) {
  std::vector<std::string> fields;
  // Makes at most count - 1 cuts, so commas inside a job's parameters survive. With too few commas
  // fewer fields come back, which the caller must test for.
  while (fields.size() + 1 < count) {
    std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) break;
    fields.emplace_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  fields.emplace_back(text);
  return fields;
}

int ParseDrive(const std::string& text) {
  bool shape =
      text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':';
  if (!shape) throw Malformed(Quoted(text) + " is not a drive such as C:");
  // Either case is taken: "c:" gives 'C' - 'A' + 1 = 3.
  return std::toupper(static_cast<unsigned char>(text[0])) - 'A' + 1;
}

// The name checks take a name as the file specification's check has cut it out: they do not
// look for the delimiters and backslashes that would have ended it there.
bool IsOneName(std::string_view part) {
  return std::none_of(part.begin(), part.end(),
                      [](char c) { return c == '\\' || checks::IsDelimiter(c); });
}

void CheckDirectory(const std::string& directory) {
  std::string why = Quoted(directory) + " is not a directory from the root with its final \\";
  // The empty test comes first because front() and back() need at least one character.
  if (directory.empty() || directory.front() != '\\' || directory.back() != '\\') {
    throw Malformed(why);
  }
  // Between the first and the last backslash; nothing for the root.
  std::string_view inner(directory);
  inner = directory.size() > 1 ? inner.substr(1, inner.size() - 2) : std::string_view();
  while (!inner.empty()) {
    std::size_t end = inner.find('\\');
    std::string_view part = inner.substr(0, end);
    if (!IsOneName(part) || !checks::CheckNamePart(part, true).ok) {
      throw Malformed(why + ": " + Quoted(part) + " is no directory name");
    }
    inner.remove_prefix(end == std::string_view::npos ? inner.size() : end + 1);
  }
}

void CheckFileName(const std::string& name) {
  // Wildcards are refused because the job must name a single file.
  bool wildcard = name.find_first_of("?*") != std::string::npos;
  if (name.empty() || wildcard || !IsOneName(name) || !checks::CheckNamePart(name, false).ok) {
    throw Malformed(Quoted(name) + " is not a file name such as NAME.EXT");
  }
}

std::string CheckedLabel(const std::string& label) {
  // An empty field means that no label is asked for, so it skips the label check.
  if (label.empty()) return "";
  try {
    return pc::CheckVolumeLabel(label);
  } catch (const std::invalid_argument& why) {
    throw Malformed(Quoted(label) + " is no volume label: " + why.what());
  }
}

}  // namespace

bool IsJobCheck(const std::vector<std::string>& args) {
  // Looks at the first character only; whether the rest of the line is well formed is left to
  // ParseJobArguments.
  return !args.empty() && !args[0].empty() && args[0][0] >= '1' && args[0][0] <= '5';
}

JobArguments ParseJobArguments(const std::vector<std::string>& args) {
  std::string tail = JoinedTail(args);
  if (!IsJobCheck(args)) throw Malformed("a job check begins with its class, 1 to 5");
  // The checks of names end at a NUL (DOS keeps names NUL-ended), so none may stand inside.
  if (tail.find('\0') != std::string::npos) throw Malformed("the job line holds a NUL character");
  JobArguments job;
  // IsJobCheck has made sure that the tail begins with a digit from 1 to 5, so tail[0] exists and
  // the cast relies on the classes being numbered that way.
  job.jobClass = static_cast<CommandClass>(tail[0] - '0');
  bool withParameters = job.jobClass != CommandClass::kProgram;
  if (job.jobClass == CommandClass::kInternalCommand) {
    if (tail.size() != 1) throw Malformed("class 1 takes nothing after it: " + Quoted(tail));
    return job;
  }
  if (tail.size() < 2 || tail[1] != ',') {
    throw Malformed("class " + tail.substr(0, 1) +
                    " needs a drive, volume label, directory and file: " + Quoted(tail));
  }
  std::vector<std::string> fields =
      SplitFields(std::string_view(tail).substr(2), withParameters ? 5 : 4);
  // Parameters may be empty, but their comma may not be left out: "3,B:,,\,RUN.BAT" has four
  // fields and is refused, while "3,B:,,\,RUN.BAT," has five and passes.
  if (fields.size() < (withParameters ? 5u : 4u)) {
    throw Malformed(std::string("expected drive,label,directory,file") +
                    (withParameters ? ",parameters" : "") + " after the class: " + Quoted(tail));
  }
  job.drive = ParseDrive(fields[0]);
  // Built from the number, so the text is in upper case however the drive was typed.
  job.driveText = std::string(1, static_cast<char>('A' + job.drive - 1)) + ":";
  job.volumeLabel = CheckedLabel(fields[1]);
  job.directory = fields[2];
  CheckDirectory(job.directory);
  job.fileName = fields[3];
  CheckFileName(job.fileName);
  if (withParameters) job.parameters = fields[4];
  return job;
}

}  // namespace loader
