#include "command/session_batch.hpp"

#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>

#include "command/command_words.hpp"

namespace command {

namespace {

// Whether `file` is `name` in the directory that one of the variables names; nothing when
// none of them is set.
std::optional<bool> NamedBy(const pc::Drives& drives, const DosEnvironment& environment,
                            std::initializer_list<const char*> variables, std::string_view name,
                            const std::filesystem::path& file) {
  std::optional<bool> found;
  for (const char* variable : variables) {
    std::optional<std::string> directory = environment.Get(variable);
    if (!directory) continue;
    if (!directory->empty() && directory->back() != '\\') *directory += '\\';
    auto named = drives.ResolveFile(*directory + std::string(name));
    std::error_code error;
    found = found.value_or(false) || (named && std::filesystem::equivalent(*named, file, error));
  }
  return found;
}

}  // namespace

bool IsSessionBatch(const pc::Drives& drives, const DosEnvironment& environment,
                    const std::filesystem::path& batch) {
  return NamedBy(drives, environment, {"EJSPEC", "JSPEC"}, "JOBQ.BAT", batch).value_or(false);
}

bool IsShellProgram(const pc::Drives& drives, const DosEnvironment& environment,
                    const std::filesystem::path& program) {
  // The name first: most programs are told apart without looking at a drive.
  if (!SameWord(program.filename().string(), "DARO.EXE")) return false;
  return NamedBy(drives, environment, {"EDSPEC", "DSPEC"}, "DARO.EXE", program).value_or(true);
}

bool IsLoaderProgram(const std::filesystem::path& program, const std::filesystem::path& batch) {
  std::string name = program.filename().string();
  return program.parent_path() == batch.parent_path() &&
         (SameWord(name, "KIPA.EXE") || SameWord(name, "KIPA.COM"));
}

}  // namespace command
