#pragma once
// The 173 bytes of a menu record: title (31), volume label (12) and file specification (129),
// each its text, one NUL and blanks to the field's end, then the security level as one binary
// byte. A text is read up to its field's first NUL; what follows the NUL carries no meaning.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "state/menu_record.hpp"

namespace menus {

constexpr std::size_t kTitleWidth = 31;
constexpr std::size_t kVolumeWidth = 12;
constexpr std::size_t kFileSpecWidth = 129;
constexpr std::size_t kRecordBytes = kTitleWidth + kVolumeWidth + kFileSpecWidth + 1;
constexpr int kRecordsPerFile = 41;  // 40 entries and the parent entry

using RecordBytes = std::array<std::uint8_t, kRecordBytes>;

// Null when every field fits (at most width - 1 characters, a level of one byte), else the
// name of the first field that does not.
const char* FieldTooLong(const state::MenuRecord& record);
// The record's bytes; a field that does not fit is cut, so check FieldTooLong first.
RecordBytes EncodeRecord(const state::MenuRecord& record);

struct DecodedRecord {
  state::MenuRecord record;
  const char* fieldWithoutNul = nullptr;  // the first text field that holds no NUL, if any
};
DecodedRecord DecodeRecord(std::span<const std::uint8_t, kRecordBytes> bytes);

// A new menu file: 41 records with empty texts and level 0 (7,093 bytes).
std::string EmptyMenuFile();

}  // namespace menus
