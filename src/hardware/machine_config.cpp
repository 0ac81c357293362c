/*
 * Checks sign-on codes and resolves drives and media to host directories; joining to the home
 * leaves an absolute directory as it is.
 */
#include "hardware/machine_config.hpp"

#include <algorithm>
#include <cctype>

namespace pc {

bool IsValidSignOnCode(std::string_view code) {
  return code.size() == kSignOnCodeLength &&
         std::all_of(code.begin(), code.end(), [](char c) { return c > 0x20 && c <= 0x7E; });
}

std::filesystem::path MachineConfig::DriveDirectory(int drive) const {
  // Drive 1 is index 0; a number outside 1..8 makes at() throw std::out_of_range, while an
  // unconfigured drive gives an empty path.
  const auto& entry = drives.at(static_cast<std::size_t>(drive - 1));
  if (!entry) return {};
  return home / entry->hostDirectory;
}

std::optional<NamedMedium> MachineConfig::FindMedium(std::string_view name) const {
  std::string upper;
  for (char c : name)
    upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  // Keys of media are upper case, so only the raised name can match.
  auto found = media.find(upper);
  if (found == media.end()) return std::nullopt;
  return NamedMedium{found->first, home / found->second};
}

}  // namespace pc
