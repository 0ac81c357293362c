/*
 * Converts one menu record to its fixed run of bytes and back. A single table of text fields
 * drives the length check, the encoder and the decoder, so all three agree on order and widths.
 * The level stands outside the table, in the last byte.
 */
#include "menus/menu_record_bytes.hpp"

#include <algorithm>
#include <cstring>

namespace menus {

using state::MenuRecord;

namespace {

struct Field {
  std::string MenuRecord::*text;
  std::size_t width;
  const char* name;
};
// The order here is the layout in the file, since offsets are running sums of the widths: title at
// 0, volume label at 31, file specification at 43, which leaves the level at 172.
constexpr Field kFields[] = {
    {&MenuRecord::title, kTitleWidth, "title"},
    {&MenuRecord::volumeId, kVolumeWidth, "volume label"},
    {&MenuRecord::fileSpec, kFileSpecWidth, "file specification"},
};
constexpr std::size_t kLevelOffset = kRecordBytes - 1;

}  // namespace

const char* FieldTooLong(const MenuRecord& record) {
  for (const Field& field : kFields) {
    // The width counts the NUL too, so a title of 30 characters fits and one of 31 is refused.
    if ((record.*field.text).size() >= field.width) return field.name;
  }
  if (record.securityLevel < 0 || record.securityLevel > 255) return "security level";
  return nullptr;
}

RecordBytes EncodeRecord(const MenuRecord& record) {
  RecordBytes bytes;
  bytes.fill(' ');
  std::size_t offset = 0;
  for (const Field& field : kFields) {
    const std::string& text = record.*field.text;
    std::size_t length = std::min(text.size(), field.width - 1);
    std::memcpy(bytes.data() + offset, text.data(), length);
    bytes[offset + length] = 0;
    offset += field.width;
  }
  bytes[kLevelOffset] = static_cast<std::uint8_t>(record.securityLevel);
  return bytes;
}

DecodedRecord DecodeRecord(std::span<const std::uint8_t, kRecordBytes> bytes) {
  DecodedRecord decoded;
  std::size_t offset = 0;
  for (const Field& field : kFields) {
    auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
    auto end = begin + static_cast<std::ptrdiff_t>(field.width);
    auto nul = std::find(begin, end, 0);
    // Without a NUL the text takes the field's whole width; only the first such field is named.
    if (nul == end && decoded.fieldWithoutNul == nullptr) decoded.fieldWithoutNul = field.name;
    decoded.record.*field.text = std::string(begin, nul);
    offset += field.width;
  }
  decoded.record.securityLevel = bytes[kLevelOffset];
  return decoded;
}

std::string EmptyMenuFile() {
  RecordBytes empty = EncodeRecord({});
  std::string file;
  for (int n = 0; n < kRecordsPerFile; ++n) file.append(empty.begin(), empty.end());
  return file;
}

}  // namespace menus
