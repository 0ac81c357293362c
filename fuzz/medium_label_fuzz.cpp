// A medium's label file (.daro-label) from arbitrary bytes: either refused with a
// std::runtime_error, or a label DOS can keep, which written back to a label file reads as
// the same label.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "hardware/volume_label.hpp"
#include "loader/mount.hpp"
#include "support/temporary_directory.hpp"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testing_machine::TemporaryDirectory scratch;
  std::filesystem::path read = scratch.path() / "read";
  std::filesystem::path written = scratch.path() / "written";
  std::filesystem::create_directories(read);
  std::filesystem::create_directories(written);
  std::ofstream(read / loader::kLabelFileName, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::string label;
  try {
    label = loader::ReadMediumLabel(read, "UNLABELLED");
  } catch (const std::runtime_error&) {
    return 0;
  }
  Require(label.size() <= 11);
  if (!label.empty()) Require(pc::CheckVolumeLabel(label) == label);
  loader::WriteMediumLabel(written, label);
  Require(loader::ReadMediumLabel(written, "UNLABELLED") == label);
  return 0;
}
