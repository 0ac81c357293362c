// resident.bin, video.bin and dos.bin damaged anywhere, as the shell's start reads them: the
// input is a list of patches over the files of a machine just started, and start-up must
// neither crash nor read outside the files; a fault it finds must reach the error trap.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/startup.hpp"
#include "hardware/drives.hpp"
#include "support/test_shell.hpp"

namespace {

// Writes the next patch of the input (which file, where, what) into one of the three files.
void ApplyPatch(FuzzedDataProvider& input, testing_machine::TestMachine& machine) {
  std::span<std::uint8_t> files[] = {machine.resident(), machine.videoBytes(), machine.dosBytes()};
  std::span<std::uint8_t> file = files[input.ConsumeIntegralInRange<std::size_t>(0, 2)];
  std::size_t offset = input.ConsumeIntegralInRange<std::size_t>(0, file.size() - 1);
  std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 64);
  for (std::size_t i = offset; i < file.size() && i < offset + length; ++i) {
    file[i] = input.ConsumeIntegral<std::uint8_t>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  testing_machine::TestShell t;
  pc::DosState& dos = t.test.dos();
  // The media stay in the scratch directory: dos.bin names them by host path, and a drive
  // pointed elsewhere is the administrator's choice, not damage.
  std::optional<pc::Medium> media[pc::kDriveCount];
  for (int drive = 1; drive <= pc::kDriveCount; ++drive) media[drive - 1] = dos.MediumIn(drive);
  while (input.remaining_bytes() > 0) ApplyPatch(input, t.test);
  for (int drive = 1; drive <= pc::kDriveCount; ++drive) {
    if (media[drive - 1]) dos.SetMedium(drive, media[drive - 1]);
  }

  t.trap.answers.assign(8, state::Recovery::kIgnore);
  try {
    core::StartUp(t.shell, t.blocks);
    // What the sign-off screen and the message line read next.
    t.area.ReadClockSettings();
    t.area.ReadCurrentMenu();
    t.area.ReadMessageStatus();
    for (int k = 0; k < state::ResidentArea::kMessageRecords; ++k) {
      if (t.area.ReadMessageRecord(k).dueMinute == state::ResidentArea::kEndOfMessages) break;
    }
  } catch (const state::AbortRun&) {
  }
  return 0;
}
