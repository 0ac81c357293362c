// The menu text parser on any bytes: it never crashes, and what it accepts formats to a text
// that parses to the same records.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "menus/menu_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  menus::ParsedMenuText parsed = menus::ParseMenuText(text);
  if (!parsed.errors.empty()) return 0;
  std::string file = menus::EncodeMenuFile(parsed.records);
  menus::DecodedMenuFile decoded = menus::DecodeMenuFile(file);
  menus::ParsedMenuText again = menus::ParseMenuText(menus::FormatMenuText(decoded.records));
  if (!decoded.error.empty() || !again.errors.empty() ||
      menus::EncodeMenuFile(again.records) != file) {
    std::abort();
  }
  return 0;
}
