// messages.toml from arbitrary bytes, read as telo and the loader read it: either refused with
// a StoreFileError, or a store that is written and read again unchanged, its written text
// being the same on every round.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temporary_directory.hpp"
#include "telo/store_file.hpp"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool SameStore(const telo::MessageStore& a, const telo::MessageStore& b) {
  if (a.lastRecord != b.lastRecord || a.messages.size() != b.messages.size()) return false;
  for (std::size_t i = 0; i < a.messages.size(); ++i) {
    const telo::Message& x = a.messages[i];
    const telo::Message& y = b.messages[i];
    if (x.record != y.record || x.date != y.date || x.due != y.due || x.recipient != y.recipient ||
        x.text != y.text) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testing_machine::TemporaryDirectory scratch;
  std::filesystem::path file = telo::StoreFilePath(scratch.path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  telo::MessageStore store;
  try {
    store = telo::ReadStoreFile(file);
  } catch (const telo::StoreFileError&) {
    return 0;
  }
  telo::WriteStoreFile(file, store);
  std::string written = Contents(file);
  telo::MessageStore again = telo::ReadStoreFile(file);
  Require(SameStore(again, store));
  telo::WriteStoreFile(file, again);
  Require(Contents(file) == written);
  return 0;
}
