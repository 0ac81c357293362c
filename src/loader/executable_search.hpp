#pragma once
// Finding the host program that runs a job, such as the BASIC interpreter, along the host's
// search path.

#include <filesystem>
#include <optional>
#include <string>

namespace loader {

// The executable that a command name means along a search path such as $PATH; a name with
// a '/' stands for itself. Nothing when there is no such executable.
std::optional<std::filesystem::path> FindExecutable(const std::string& name,
                                                    const std::string& searchPath);

}  // namespace loader
