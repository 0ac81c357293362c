#include "hardware/drive_capacity.hpp"

#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace pc {
namespace {

constexpr std::uint32_t kSectorBytes = 512;
constexpr std::uint64_t kMaxUnits = 65536;

struct DisketteFormat {
  std::uint32_t capacityKb;
  const char* name;
  DiskFormat format;
};

// Sectors left once the boot sector, both FATs and the root directory are taken, in clusters.
constexpr std::array<DisketteFormat, 5> kDiskettes{{
    {360, "360K", {1024, 354}},
    {720, "720K", {1024, 713}},
    {1200, "1.2M", {512, 2371}},
    {1440, "1.44M", {512, 2847}},
    {2880, "2.88M", {1024, 2863}},
}};

std::invalid_argument Bad(std::string_view text) {
  return std::invalid_argument("\"" + std::string(text) + "\" is not " +
                               std::string(kCapacityForm));
}

}  // namespace

DiskFormat FormatOf(std::uint32_t capacityKb) {
  for (const auto& diskette : kDiskettes) {
    if (diskette.capacityKb == capacityKb) return diskette.format;
  }
  std::uint64_t bytes = std::uint64_t{capacityKb} * 1024;
  std::uint32_t unit = kSectorBytes;
  while (bytes / unit > kMaxUnits) unit *= 2;
  return {unit, bytes / unit};
}

std::uint32_t ParseCapacity(std::string_view text) {
  for (const auto& diskette : kDiskettes) {
    std::string_view name = diskette.name;
    bool same = name.size() == text.size();
    for (std::size_t i = 0; same && i < name.size(); ++i) {
      same = name[i] == std::toupper(static_cast<unsigned char>(text[i]));
    }
    if (same) return diskette.capacityKb;
  }
  // Otherwise a whole number of KB, with or without its "K".
  std::string_view digits = text;
  if (!digits.empty() && std::toupper(static_cast<unsigned char>(digits.back())) == 'K') {
    digits.remove_suffix(1);
  }
  std::uint64_t kb = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), kb);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || kb < 1 ||
      kb > kMaxCapacityKb) {
    throw Bad(text);
  }
  return static_cast<std::uint32_t>(kb);
}

std::string CapacityText(std::uint32_t capacityKb) {
  for (const auto& diskette : kDiskettes) {
    if (diskette.capacityKb == capacityKb) return diskette.name;
  }
  return std::to_string(capacityKb) + "K";
}

}  // namespace pc
