#pragma once
// Another station on the same set of menus: a second machine home's DOS state and drives over
// the drive directories of a test machine, as two homes whose machine.toml name one directory.

#include <cstdint>
#include <vector>

#include "hardware/dos_state.hpp"
#include "hardware/drives.hpp"
#include "support/test_machine.hpp"

namespace testing_machine {

class OtherStation {
 public:
  explicit OtherStation(TestMachine& machine)
      : bytes_(pc::DosState::kFileSize), dos_(bytes_), drives_(machine.config(), dos_) {
    for (int drive = 1; drive <= pc::kDriveCount; ++drive) {
      dos_.SetMedium(drive, machine.dos().MediumIn(drive));
    }
    dos_.SetCurrentDrive(3);
  }
  pc::Drives& drives() { return drives_; }

 private:
  std::vector<std::uint8_t> bytes_;
  pc::DosState dos_;
  pc::Drives drives_;
};

}  // namespace testing_machine
