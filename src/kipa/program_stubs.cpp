/*
 * Replaces the shell launchers of earlier homes with program stubs, working through a fixed table
 * of files. A file is rewritten only when its name resolves, it is small, and its text is a
 * launcher for that entry's own program.
 */
#include "kipa/program_stubs.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "dos/replace_file.hpp"
#include "home/program_stub.hpp"

namespace kipa {
namespace {

namespace fs = std::filesystem;

constexpr StubbedFile kStubbedFiles[] = {
    {"C:\\DARO\\DARO.EXE", "DARO/DARO.EXE", "daro"},
    {"C:\\COMMAND.COM", "COMMAND.COM", "daro-command"},
    {"C:\\QUEUE\\KIPA.EXE", "QUEUE/KIPA.EXE", "kipa"},
    {"C:\\UTIL\\TELO.EXE", "UTIL/TELO.EXE", "telo"},
};

// Whether `text` is the launcher an earlier home held for `program`:
// #!/bin/sh, then exec "/ANY/PATH/program" "$@".
bool IsShellLauncher(std::string_view text, std::string_view program) {
  constexpr std::string_view kStart = "#!/bin/sh\nexec \"/";
  std::string end = "/" + std::string(program) + "\" \"$@\"\n";
  // The first newline after the opening must be the last byte, so a script with a further line
  // does not match. The two ends may share a slash: exec "/kipa" "$@" is accepted for kipa.
  return text.starts_with(kStart) && text.ends_with(end) &&
         text.find('\n', kStart.size()) == text.size() - 1;
}

// A file that cannot be opened gives an empty text, which IsShellLauncher turns down.
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::span<const StubbedFile> StubbedFiles() {
  return kStubbedFiles;
}

std::vector<std::string> UpgradeProgramStubs(pc::Drives& drives) {
  std::vector<std::string> upgraded;
  for (const StubbedFile& stub : kStubbedFiles) {
    auto file = drives.ResolveFile(stub.dosName);
    // With an error code, a file that is absent is skipped and does not throw, so the remaining
    // entries are still looked at.
    std::error_code error;
    // Each launcher is a few dozen bytes: a bigger file is something else.
    if (!file || fs::file_size(*file, error) > 4096 || error) continue;
    if (!IsShellLauncher(FileText(*file), stub.program)) continue;
    dos::ReplaceFile(drives, stub.dosName, pc::ProgramStubText(stub.program));
    upgraded.emplace_back(stub.dosName);
  }
  return upgraded;
}

}  // namespace kipa
