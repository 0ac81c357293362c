#include "hardware/dos_name.hpp"

#include <algorithm>

namespace pc {
namespace {

constexpr std::size_t kMaxName = 8;
constexpr std::size_t kMaxExtension = 3;
constexpr std::string_view kPunctuation = "!#$%&'()-@^_`{}~";

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         kPunctuation.find(c) != std::string_view::npos;
}

bool IsNamePart(std::string_view part, std::size_t maxLength) {
  return part.size() <= maxLength && std::all_of(part.begin(), part.end(), IsNameCharacter);
}

}  // namespace

std::optional<std::string> CanonicalDosName(std::string_view name) {
  auto dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || !IsNamePart(base, kMaxName) || !IsNamePart(extension, kMaxExtension)) {
    return std::nullopt;
  }
  // A trailing dot with no extension ("NAME.") is the same name to DOS.
  std::string canonical(base);
  if (!extension.empty()) canonical += "." + std::string(extension);
  std::transform(canonical.begin(), canonical.end(), canonical.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  return canonical;
}

}  // namespace pc
