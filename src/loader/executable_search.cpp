#include "loader/executable_search.hpp"

#include <unistd.h>

#include <algorithm>
#include <optional>

namespace loader {

std::optional<std::filesystem::path> FindExecutable(const std::string& name,
                                                    const std::string& searchPath) {
  auto executable = [](const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
  };
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (executable(name)) return std::filesystem::path(name);
    return std::nullopt;
  }
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
    // An empty entry would mean the working directory: not searched, so that nothing that
    // happens to lie where kipa was started is taken for the interpreter.
    std::string entry = searchPath.substr(start, end - start);
    std::filesystem::path file = std::filesystem::path(entry) / name;
    if (!entry.empty() && executable(file)) return file;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace loader
