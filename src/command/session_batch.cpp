#include "command/session_batch.hpp"

#include <system_error>

namespace command {

bool IsSessionBatch(const pc::Drives& drives, const DosEnvironment& environment,
                    const std::filesystem::path& batch) {
  for (const char* name : {"EJSPEC", "JSPEC"}) {
    std::optional<std::string> directory = environment.Get(name);
    if (!directory) continue;
    auto file = drives.ResolveFile(*directory + "JOBQ.BAT");
    std::error_code error;
    if (file && std::filesystem::equivalent(*file, batch, error)) return true;
  }
  return false;
}

}  // namespace command
