#include "hardware/dos_device.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace pc {

std::optional<DosDevice> DeviceNamed(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, DeviceKind>, 11> kDevices{{
      {"CON", DeviceKind::kConsole},
      {"NUL", DeviceKind::kNull},
      {"PRN", DeviceKind::kPrinter},
      {"LPT1", DeviceKind::kPrinter},
      {"LPT2", DeviceKind::kPrinter},
      {"LPT3", DeviceKind::kPrinter},
      {"AUX", DeviceKind::kSerial},
      {"COM1", DeviceKind::kSerial},
      {"COM2", DeviceKind::kSerial},
      {"COM3", DeviceKind::kSerial},
      {"COM4", DeviceKind::kSerial},
  }};
  std::string_view stemText = name.substr(0, name.find_first_of(".:"));
  if (stemText.size() < 3 || stemText.size() > 4) return std::nullopt;  // most names, at once
  std::string stem(stemText);
  std::transform(stem.begin(), stem.end(), stem.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const auto& [deviceName, kind] : kDevices) {
    if (stem == deviceName) return DosDevice{kind, stem};
  }
  return std::nullopt;
}

std::optional<DosDevice> DeviceInPath(std::string_view path) {
  std::size_t separator = path.find_last_of("\\/");
  std::string_view last = separator == std::string_view::npos ? path : path.substr(separator + 1);
  bool withDrive =
      last.size() >= 2 && last[1] == ':' && std::isalpha(static_cast<unsigned char>(last[0]));
  if (withDrive) last.remove_prefix(2);
  if (last.empty()) return std::nullopt;
  return DeviceNamed(last);
}

}  // namespace pc
