// A binary menu file from arbitrary bytes, as `daro menu dump` and the menu store read it: the
// reader either refuses it or gives records that write back to the same bytes wherever the
// bytes carry meaning (only what follows a text's NUL, and records past a short file's end,
// may differ).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "menus/menu_text.hpp"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// Whether byte `offset` of a record lies behind the NUL that ends its text field.
bool BehindNul(std::string_view record, std::size_t offset) {
  const std::size_t widths[] = {menus::kTitleWidth, menus::kVolumeWidth, menus::kFileSpecWidth};
  std::size_t start = 0;
  for (std::size_t width : widths) {
    if (offset < start + width) {
      std::size_t nul = record.substr(start, width).find('\0');
      return nul != std::string_view::npos && offset > start + nul;
    }
    start += width;
  }
  return false;  // the level byte always counts
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  menus::DecodedMenuFile decoded = menus::DecodeMenuFile(bytes);
  if (!decoded.error.empty()) return 0;

  std::string written = menus::EncodeMenuFile(decoded.records);
  Require(written.size() == menus::kRecordBytes * menus::kRecordsPerFile);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == written[i]) continue;
    std::size_t record = i / menus::kRecordBytes * menus::kRecordBytes;
    Require(BehindNul(bytes.substr(record, menus::kRecordBytes), i - record));
  }
  menus::DecodedMenuFile again = menus::DecodeMenuFile(written);
  Require(again.error.empty() && menus::EncodeMenuFile(again.records) == written);
  return 0;
}
