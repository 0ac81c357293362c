/*
 * Hands the end of one job from the loader to the command processor as a line of text in a file,
 * which is deleted when it is taken.
 */
#include "pc/loader_job_end.hpp"

#include <fstream>
#include <string>
#include <system_error>

#include "pc/job_log.hpp"
#include "pc/private_file.hpp"
#include "pc/program_end_text.hpp"

namespace pc {
namespace {

std::filesystem::path NoteFile(const MachineHome& home) {
  return JobLogFolder(home) / "loader-end";
}

}  // namespace

void NoteLoaderJobEnd(const MachineHome& home, const ProgramEnd& end) {
  MakePrivateFolder(JobLogFolder(home));
  ReplacePrivateFile(NoteFile(home), ProgramEndText(end) + "\n");
}

std::optional<ProgramEnd> TakeLoaderJobEnd(const MachineHome& home) {
  std::filesystem::path file = NoteFile(home);
  std::error_code error;
  // With an error code passed, a failed look at the file counts as no note instead of throwing.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::string line;
  std::getline(std::ifstream(file), line);
  // Removed before parsing, so a line that does not parse is gone too.
  std::filesystem::remove(file, error);
  return ParseProgramEndText(line);
}

}  // namespace pc
