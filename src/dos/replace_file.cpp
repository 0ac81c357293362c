/*
 * Stores a whole text through DosFile, either by way of a second file and RenameFile or straight
 * over the old bytes.
 */
#include "dos/replace_file.hpp"

#include <cstdint>
#include <span>
#include <string>

#include "dos/dos_file.hpp"

namespace dos {
namespace {

// NAME.EXT, or a path ending in it, with the extension .$$$ instead.
std::string BesideName(std::string_view name) {
  std::size_t nameStart = name.find_last_of(":\\/");
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  // Searching from nameStart skips points in directories: "C:\A.B\JOBQ" has none from 7 on, so all
  // of it is kept before ".$$$".
  std::size_t point = name.find('.', nameStart);
  return std::string(name.substr(0, point)) + ".$$$";
}

}  // namespace

void ReplaceFile(pc::Drives& drives, std::string_view name, std::string_view contents,
                 Replacement replacement) {
  std::string beside = BesideName(name);
  {
    // The inner block ends this DosFile's lifetime before RenameFile takes the same name.
    DosFile file(drives, beside, DosFile::Mode::kCreateEmpty);
    file.WriteAt(
        0, std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
  }
  RenameFile(drives, beside, name, replacement);
}

void RewriteFile(pc::Drives& drives, std::string_view name, std::string_view contents) {
  DosFile file(drives, name, DosFile::Mode::kOpenToRewrite);
  file.WriteAt(0,
               std::span(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size()));
  // Without this, 40 bytes written over 100 would keep the old last 60.
  file.CutAt(contents.size());
}

}  // namespace dos
