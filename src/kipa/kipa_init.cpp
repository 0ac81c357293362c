#include "kipa/kipa_init.hpp"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <vector>

#include "hardware/dos_state.hpp"
#include "hardware/drives.hpp"
#include "hardware/resident_layout.hpp"
#include "hardware/video_memory.hpp"
#include "home/machine_home.hpp"
#include "home/state_file.hpp"
#include "job_log/job_log.hpp"
#include "kipa/program_stubs.hpp"
#include "kipa/resident_fill.hpp"
#include "loader/installation_batch.hpp"

namespace kipa {
namespace {

constexpr int kDriveC = 3;

// Refuses a state file of the wrong size before anything is created or written, so that a
// refusal leaves the whole home as it was.
void CheckSizeIfPresent(const std::filesystem::path& file, std::size_t size) {
  std::error_code error;
  auto actual = std::filesystem::file_size(file, error);
  if (!error && actual != size) {
    throw pc::MachineHomeError(pc::WrongSizeMessage(file, actual, size));
  }
}

void FillDosState(const pc::MachineConfig& config, pc::DosState& dos) {
  int firstConfigured = 0;
  for (int drive = pc::kDriveCount; drive >= 1; --drive) {
    const auto& entry = config.drives[static_cast<std::size_t>(drive - 1)];
    dos.SetCurrentDirectory(drive, "");
    if (!entry) {
      dos.SetMedium(drive, std::nullopt);
      continue;
    }
    firstConfigured = drive;
    dos.SetMedium(
        drive,
        pc::Medium{std::filesystem::absolute(config.DriveDirectory(drive)).lexically_normal(),
                   entry->volumeLabel, entry->capacityKb});
  }
  bool hasC = config.drives[kDriveC - 1].has_value();
  dos.SetCurrentDrive(hasC ? kDriveC : std::max(firstConfigured, 1));
}

}  // namespace

std::vector<std::string> InitMachine(const pc::MachineConfig& config,
                                     const std::filesystem::path& home) {
  pc::MachineHome machine(home);
  CheckSizeIfPresent(machine.ResidentFile(), pc::resident::kFileSize);
  CheckSizeIfPresent(machine.VideoFile(), pc::VideoMemory::kFileSize);
  CheckSizeIfPresent(machine.DosFile(), pc::DosState::kFileSize);

  // The drives as the cold start leaves them, their files written before any state file: a
  // batch that cannot be written leaves the home as it was.
  std::vector<std::uint8_t> dosBytes(pc::DosState::kFileSize);
  pc::DosState dosState(dosBytes);
  FillDosState(config, dosState);
  pc::Drives drives(config, dosState);
  // A session starts from the shell alone, whatever the last one left queued. Without JSPEC or
  // DSPEC there is no batch to write: a session's start names what is missing.
  (void)loader::WriteInstallationBatch(config, drives);
  std::vector<std::string> upgraded = UpgradeProgramStubs(drives);

  auto resident = pc::StateFile::OpenOrCreate(machine.ResidentFile(), pc::resident::kFileSize);
  auto video = pc::StateFile::OpenOrCreate(machine.VideoFile(), pc::VideoMemory::kFileSize);
  auto dos = pc::StateFile::OpenOrCreate(machine.DosFile(), pc::DosState::kFileSize);
  // resident.bin holds the sign-on codes: an older file keeps no wider mode.
  std::filesystem::permissions(machine.ResidentFile(), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_write);

  FillResident(config, resident.bytes());
  auto videoBytes = video.bytes();
  std::fill(videoBytes.begin(), videoBytes.end(), 0);
  pc::VideoMemory(videoBytes).ColdStart();
  std::copy(dosBytes.begin(), dosBytes.end(), dos.bytes().begin());
  // The records a command processor killed at its last job left unlinked; none is at work now.
  job_log::JobLog(job_log::JobLogFolder(machine)).LinkLeftRecords();
  return upgraded;
}

std::vector<std::string> InitHome(const std::filesystem::path& home) {
  pc::MachineHome machine(home);
  return InitMachine(machine.LoadConfig(), machine.dir());
}

}  // namespace kipa
