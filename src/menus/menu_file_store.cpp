#include "menus/menu_file_store.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "checks/locate_file.hpp"
#include "checks/validate_spec.hpp"
#include "dos/dos_file.hpp"
#include "dos/run_error.hpp"
#include "menus/menu_record_bytes.hpp"
#include "state/error_trap.hpp"

namespace menus {

using state::MenuRecord;

namespace {

static_assert(kRecordSize == static_cast<int>(kRecordBytes));
static_assert(kParentEntry == kRecordsPerFile);

constexpr int kOpenStatement = 41020;
constexpr int kReadStatement = 41100;
constexpr int kWriteStatement = 41200;
constexpr int kDeleteStatement = 3150;
constexpr int kCannotDeleteActiveMenu = 40;
constexpr int kBadFileNumber = 52;    // no menu file is open
constexpr int kBadRecordNumber = 63;  // outside 1..41

dos::DosFile& OpenFile(const std::unique_ptr<dos::DosFile>& menuFile) {
  if (!menuFile) throw dos::RunError(kBadFileNumber);
  return *menuFile;
}

std::uint64_t RecordOffset(int n) {
  if (n < 1 || n > kParentEntry) throw dos::RunError(kBadRecordNumber);
  return static_cast<std::uint64_t>(n - 1) * kRecordBytes;
}

}  // namespace

namespace {

// Makes the working entry of record n's bytes; a field without its NUL cannot be read, and the
// working entry then keeps its value.
void TakeRecord(state::Shell& shell, const RecordBytes& bytes) {
  DecodedRecord decoded = DecodeRecord(bytes);
  if (decoded.fieldWithoutNul != nullptr) {
    throw dos::RunError(dos::kIllegalFunctionCall,
                        std::string("menu record without a NUL in its ") + decoded.fieldWithoutNul);
  }
  static_cast<MenuRecord&>(shell.workingEntry) = std::move(decoded.record);
}

}  // namespace

void ReadEntry(state::Shell& shell, int n) {
  shell.trap.Step(kReadStatement, [&] {
    RecordBytes bytes;
    OpenFile(shell.menuFile).ReadAt(RecordOffset(n), bytes);
    TakeRecord(shell, bytes);
  });
}

std::optional<std::vector<RecordBytes>> ReadAllEntries(const state::Shell& shell) {
  if (!shell.menuFile) return std::nullopt;
  std::vector<std::uint8_t> bytes(kEntries * kRecordBytes);
  try {
    shell.menuFile->ReadAt(0, bytes);
  } catch (const dos::RunError&) {
    return std::nullopt;
  }
  std::vector<RecordBytes> records(kEntries);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i * kRecordBytes), kRecordBytes,
                records[i].begin());
  }
  return records;
}

void DecodeEntry(state::Shell& shell, int n, const RecordBytes& bytes) {
  shell.trap.Step(kReadStatement, [&] {
    RecordOffset(n);  // the same refusal of a number out of range as ReadEntry's
    TakeRecord(shell, bytes);
  });
}

void WriteEntry(state::Shell& shell, int n) {
  shell.trap.Step(kWriteStatement, [&] {
    // A text over its capacity would leave a field without its NUL, a record no one can read.
    if (const char* field = FieldTooLong(shell.workingEntry)) {
      throw dos::RunError(dos::kIllegalFunctionCall,
                          std::string("menu entry ") + field + " does not fit its field");
    }
    RecordBytes bytes = EncodeRecord(shell.workingEntry);
    OpenFile(shell.menuFile).WriteAt(RecordOffset(n), bytes);
  });
}

void SwapEntryAndMenu(state::Shell& shell) {
  std::swap(shell.workingEntry.title, shell.currentMenu.title);
  std::swap(shell.workingEntry.volumeId, shell.currentMenu.volumeId);
  std::swap(shell.workingEntry.fileSpec, shell.currentMenu.fileSpec);
}

checks::LocatedFile OpenMenu(state::Shell& shell) {
  checks::LocatedFile menu = checks::LocateFile(shell, shell.workingEntry.fileSpec);
  // Anything that is not a menu file, whatever stopped its check, is an invalid specification.
  if (menu.parts.commandClass != state::CommandClass::kMenuFile) {
    menu.result = checks::kInvalidFileSpec;
  }
  if (menu.result != 0) return menu;
  if (shell.workingEntry.title.empty()) shell.workingEntry.title = menu.parts.name + " MENU";
  OpenMenuFile(shell, menu.parts);
  return menu;
}

void OpenMenuFile(state::Shell& shell, const state::SpecParts& menu) {
  CloseMenuFile(shell);
  // The name carries no directory: the locate step has made the menu's directory current.
  std::string name = menu.driveText + menu.name + menu.extension;
  shell.trap.Step(kOpenStatement, [&] {
    shell.menuFile =
        std::make_unique<dos::DosFile>(shell.dos, name, dos::DosFile::Mode::kOpenOrCreate);
  });
  shell.area.StoreCurrentMenu(shell.workingEntry.title, shell.workingEntry.volumeId,
                              shell.workingEntry.fileSpec);
  SwapEntryAndMenu(shell);
}

void CreateMenuFile(state::Shell& shell, const state::SpecParts& menu) {
  // The swap in OpenMenuFile leaves the level of the entry that named the new menu in place,
  // so the parent entry gets it with the previous menu's texts.
  OpenMenuFile(shell, menu);
  WriteEntry(shell, kParentEntry);
  static_cast<MenuRecord&>(shell.workingEntry) = MenuRecord{};
  for (int n = 1; n <= kEntries; ++n) WriteEntry(shell, n);
}

void CloseMenuFile(state::Shell& shell) {
  shell.menuFile.reset();
}

int DeleteMenuFile(state::Shell& shell, const state::SpecParts& menu) {
  CloseMenuFile(shell);
  std::string name = menu.driveText + menu.name + menu.extension;
  int result = 0;
  shell.trap.Step(kDeleteStatement, [&] {
    result = 0;
    dos::DosFile file(shell.dos, name, dos::DosFile::Mode::kOpenExisting);
    file.LockWhole();
    std::uint64_t size = file.Size();
    for (int n = 1; n <= kEntries && RecordOffset(n) + kRecordBytes <= size; ++n) {
      RecordBytes bytes;
      file.ReadAt(RecordOffset(n), bytes);
      DecodedRecord decoded = DecodeRecord(bytes);
      // An entry that cannot be read may be in use: it is not deleted unseen.
      if (decoded.fieldWithoutNul != nullptr || !decoded.record.title.empty()) {
        result = kCannotDeleteActiveMenu;
        return;
      }
    }
    file.Remove();
  });
  return result;
}

}  // namespace menus
