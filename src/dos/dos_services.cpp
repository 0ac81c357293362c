/*
 * Answers the shell's DOS calls from the emulated machine's resident memory, environment, drives
 * and screen. The drive and directory calls report failure as a result code, 0 being success,
 * while ClearRows throws a RunError. A directory search cuts the name at its first NUL, splits it
 * 8 + 3, parses it into a pattern and compares that with the volume label or the directory's
 * entries; Report then writes the match into the caller's own search.
 */
#include "dos/dos_services.hpp"

#include <algorithm>

#include "dos/bios_video.hpp"
#include "dos/run_error.hpp"
#include "hardware/fcb_name.hpp"
#include "hardware/machine.hpp"
#include "hardware/resident_layout.hpp"

namespace dos {
namespace {

namespace layout = pc::resident;
using pc::EntryFcbName;
using pc::FcbName;
using pc::FoundName;
using pc::LabelFcbName;
using pc::ParseFcbName;

constexpr int kKilobyte = 1024;
constexpr std::uint64_t kLargestWord = 0xFFFF;
constexpr std::uint8_t kFixedDiskMedia = 0xF8;
constexpr std::uint8_t kRemovableMedia = 0xF0;

// Text arguments end at their first NUL, as the caller's fixed-length strings do.
std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

int KilobytesOf(std::uint64_t bytes) {
  // Sizes are capped at 65535 KB, the most a 16-bit word holds, instead of wrapping round: 100 MB
  // is 102400 KB and comes back as 65535.
  return static_cast<int>(std::min(bytes / kKilobyte, kLargestWord));
}

// A name or volume label of more than 8 characters written without a dot is split 8 + 3.
std::string PrepareSearchName(std::string_view text) {
  // A drive prefix moves the split two places on: ACCOUNTS1 becomes ACCOUNTS.1, and B:ACCOUNTS1
  // becomes B:ACCOUNTS.1.
  std::size_t split = text.find(':') == std::string_view::npos ? 8 : 10;
  std::string prepared(text);
  if (prepared.size() > split && prepared.find('.') == std::string::npos) {
    prepared.insert(split, ".");
  }
  return prepared;
}

std::uint16_t InUnits(std::uint64_t size, std::uint16_t argument) {
  // The low 15 bits of the argument are the unit in bytes, 0 meaning 1024; the top bit asks for
  // rounding up. A size of 1500 gives 1 for argument 0, 2 for 0x8000 and 1500 for 1.
  std::uint64_t unit = argument & 0x7FFF;
  if (unit == 0) unit = kKilobyte;
  std::uint64_t units = size / unit;
  if ((argument & 0x8000) != 0 && size % unit != 0) ++units;
  return static_cast<std::uint16_t>(std::min(units, kLargestWord));
}

struct Match {
  int resultCode = DosServices::kNoMatch;
  pc::DirectoryEntry entry;
  FcbName fcbName;
};

Match Failed(int resultCode) {
  Match failed;
  failed.resultCode = resultCode;
  return failed;
}

Match FindVolumeLabel(const pc::Drives& drives, const FcbName& pattern) {
  auto label = drives.VolumeLabelEntry(pattern.drive);
  if (!label) return Failed(label.error().ResultCode());
  FcbName fcbName = LabelFcbName(label->name);
  // The default Match already carries kNoMatch, so a volume without a label is no match rather
  // than a drive failure.
  if (label->name.empty() || !pattern.Matches(fcbName)) return {};
  return {0, *label, fcbName};
}

// The first match in the drive's current directory: files, and directories as well when the
// attribute asks for them.
Match FindFile(const pc::Drives& drives, const FcbName& pattern, std::uint8_t attribute) {
  auto listing = drives.ListDirectory(pattern.drive, "");
  if (!listing) return Failed(listing.error().ResultCode());
  bool withDirectories = (attribute & pc::kDirectoryAttribute) != 0;
  for (const auto& entry : *listing) {
    // Directories are the one kind of entry left out here; the other attribute bits of the request
    // filter nothing.
    if ((entry.attribute & pc::kDirectoryAttribute) != 0 && !withDirectories) continue;
    FcbName fcbName = EntryFcbName(entry.name);
    if (pattern.Matches(fcbName)) return {0, entry, fcbName};
  }
  return {};
}

// Overwrites the request with the answer. size goes in as the unit for InUnits and comes out as
// the file's size, so a search used again needs its name, attribute and size set afresh.
void Report(const Match& match, DirectorySearch& search) {
  const pc::DirectoryEntry& entry = match.entry;
  search.name = FoundName(match.fcbName, entry.attribute == pc::kVolumeLabelAttribute);
  search.attribute = entry.attribute;
  search.hour = entry.modified.hour;
  search.minute = entry.modified.minute;
  search.day = entry.modified.day;
  search.month = entry.modified.month;
  search.year = entry.modified.year;
  search.size = InUnits(entry.size, search.size);
}

}  // namespace

AreaBlocks DosServices::AttachResidentArea() const {
  std::span<std::uint8_t> resident = machine_.resident;
  // Memory that ends before the message block does gives default blocks, because a subspan beyond
  // the end would be undefined.
  if (resident.size() < layout::kMessageBlockOffset + layout::kMessageBlockSize) return {};
  return {resident.subspan(layout::kMainBlockOffset, layout::kMainBlockSize),
          resident.subspan(layout::kMessageBlockOffset, layout::kMessageBlockSize)};
}

std::optional<std::string> DosServices::LookupEnvironment(std::string_view wanted) const {
  wanted = UpToNul(wanted);
  for (const std::string& entry : machine_.environment) {
    // The match is a plain prefix, so the caller includes the equals sign: PATH= yields the value
    // alone, whereas PATH would keep the sign in the result and match PATHX too.
    if (!std::string_view(entry).starts_with(wanted)) continue;
    std::string value = entry.substr(wanted.size());
    // A value that is too long counts as absent; it is not cut short, and later entries are not
    // tried.
    if (value.size() > kMaxEnvironmentValue) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

int DosServices::SelectDrive(int drive) {
  // A number below 1 selects nothing and just reports the current drive.
  if (drive < 1) return machine_.drives.CurrentDrive();
  machine_.drives.SetCurrentDrive(drive);
  return drive;
}

DiskSpaceInfo DosServices::QueryDiskSpace(int drive) const {
  const pc::Drives& drives = machine_.drives;
  auto space = drives.DiskSpaceOf(drive);
  if (!space) return {space.error().ResultCode()};
  return {0, drives.Removable(drive) ? kRemovableMedia : kFixedDiskMedia,
          KilobytesOf(space->totalBytes), KilobytesOf(space->freeBytes)};
}

int DosServices::DirectoryFunction(int function, std::string& path, int drive) {
  pc::Drives& drives = machine_.drives;
  if (function == kGetCurrentDirectory) {
    auto directory = drives.CurrentDirectory(drive);
    if (!directory) return directory.error().ResultCode();
    path = *directory;
    return 0;
  }
  if (function != kChangeDirectory) return kInvalidFunction;
  std::string_view text = UpToNul(path);
  // A change takes its drive from the path, 0 when the path names none; the drive parameter serves
  // the query above alone.
  int pathDrive = 0;
  if (text.size() >= 2 && text[1] == ':') {
    char letter = static_cast<char>(text[0] & ~0x20);  // either case
    if (letter < 'A' || letter > 'Z') return pc::kInvalidDrive;
    pathDrive = letter - 'A' + 1;
    text.remove_prefix(2);
  }
  if (!drives.Exists(pathDrive)) return pc::kInvalidDrive;
  if (text.empty()) return pc::kPathNotFound;
  auto failure = drives.ChangeDirectory(pathDrive, text);
  return failure ? failure->ResultCode() : 0;
}

int DosServices::FindDirectoryEntry(int function, DirectorySearch& search) const {
  if (function != kFindFirst) return kInvalidFunction;
  // The attribute must equal the label attribute exactly; combined with other bits it leads to a
  // file search.
  bool volumeLabel = search.attribute == pc::kVolumeLabelAttribute;
  FcbName pattern = ParseFcbName(PrepareSearchName(UpToNul(search.name)), volumeLabel);
  if (!machine_.drives.Exists(pattern.drive)) return pc::kInvalidDrive;
  if (pattern.NameIsBlank()) return kBlankName;
  Match match = volumeLabel ? FindVolumeLabel(machine_.drives, pattern)
                            : FindFile(machine_.drives, pattern, search.attribute);
  if (match.resultCode == 0) Report(match, search);
  return match.resultCode;
}

void DosServices::ClearRows(int page, int firstRow, int lastRow, int textColour, int background) {
  if (lastRow < 1 || lastRow > pc::kRows) {
    throw RunError(kIllegalFunctionCall, "last row out of range");
  }
  BiosVideo video(machine_);
  // Three bits of background and four of text colour leave the top bit clear: 7 on 1 gives 0x17.
  auto attribute = static_cast<std::uint8_t>((background & 7) * 16 + (textColour & 15));
  video.SetCursor(page, firstRow, 1);
  // A last row above the first gives a count of 0: nothing is cleared, though the cursor has moved
  // to firstRow.
  video.WriteRepeated(page, firstRow, 1, ' ', attribute,
                      std::max(0, lastRow - firstRow + 1) * pc::kColumns);
}

void DosServices::EndSession() {
  // The final screen is shown before the session's end is signalled.
  machine_.display.Show(machine_.video);
  machine_.endSession();
}

void DosServices::RecordSignEvent(const pc::SignEvent& event) {
  machine_.recordSignEvent(event);
}

bool DosServices::HidesFile(std::string_view path) const {
  return drives().HidesEntry(path);
}

// Const covers the service object alone: callers get the machine's own drives and can change them.
pc::Drives& DosServices::drives() const {
  return machine_.drives;
}

}  // namespace dos
