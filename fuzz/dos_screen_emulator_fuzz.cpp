// Feeds arbitrary bytes in arbitrary pieces to the DOS screen's emulator, now and then with page
// 0's cursor moved by another writer: it must not crash or hang, and after every piece the
// cursor of page 0 is on the screen and nothing but page 0 and its cursor has changed. While
// the bytes are ASCII, page 0 is also the same as that of an emulator fed them one at a time,
// which interprets every byte (lines that scroll off unseen are left out only from longer
// pieces). Beyond ASCII libvterm itself may take a character broken by a piece's end otherwise.
//
// The input's last bytes say how it is cut (FuzzedDataProvider takes numbers from the end),
// each of them for one step: 0xFF the rest in one piece, 0xFE the cursor moved to where the
// next two say, any other n the next n + 1 bytes. So a seed is a stream with 0xFF after it.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "hardware/video_memory.hpp"
#include "terminal/dos_screen_emulator.hpp"

namespace {

using pc::VideoMemory;

constexpr std::size_t kCursorOfPage0 = VideoMemory::kStateOffset + 8;  // row, column, shape

void Check(const std::vector<std::uint8_t>& storage, const std::vector<std::uint8_t>& before) {
  if (storage[kCursorOfPage0] >= pc::kRows || storage[kCursorOfPage0 + 1] >= pc::kColumns) {
    std::abort();
  }
  // Pages 1..3 and the display state but page 0's cursor.
  auto same = [&](std::size_t from, std::size_t to) {
    return std::equal(storage.begin() + from, storage.begin() + to, before.begin() + from);
  };
  if (!same(VideoMemory::kPageBytes, kCursorOfPage0) || !same(kCursorOfPage0 + 4, storage.size())) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  std::vector<std::uint8_t> storage(VideoMemory::kFileSize);
  VideoMemory video(storage);
  video.ColdStart();
  for (int page = 1; page < pc::kPages; ++page) {
    video.Fill(page, 0, 0, pc::kRows * pc::kColumns, pc::Cell{'#', 0x5A});
  }
  const std::vector<std::uint8_t> before = storage;
  pc::DosScreenEmulator screen(video);
  std::vector<std::uint8_t> referenceStorage = storage;
  VideoMemory referenceVideo(referenceStorage);
  pc::DosScreenEmulator reference(referenceVideo);
  bool ascii = true;
  while (input.remaining_bytes() > 0) {
    auto step = input.ConsumeIntegral<std::uint8_t>();
    if (step == 0xFE) {
      int cell = input.ConsumeIntegralInRange<int>(0, pc::kRows * pc::kColumns - 1);
      for (VideoMemory* each : {&video, &referenceVideo}) {
        each->SetCursor(0, cell / pc::kColumns, cell % pc::kColumns);
      }
      screen.TakeCursorFromVideo();
      reference.TakeCursorFromVideo();
    } else {
      std::size_t length = step == 0xFF ? input.remaining_bytes() : std::size_t{step} + 1;
      std::string bytes = input.ConsumeBytesAsString(length);
      screen.Feed(bytes);
      for (char byte : bytes) {
        ascii = ascii && static_cast<unsigned char>(byte) < 0x80;
        reference.Feed(std::string_view(&byte, 1));
      }
    }
    Check(storage, before);
    if (ascii && storage != referenceStorage) std::abort();
  }
  return 0;
}
