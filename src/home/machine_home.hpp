#pragma once
// The machine home: the directory that holds machine.toml and the three state files of one
// emulated PC, and the way every program finds and opens it.

#include <filesystem>

#include "home/machine_config_file.hpp"
#include "home/state_file.hpp"

namespace pc {

// A home opened for use: its configuration and its mapped state files.
struct OpenedMachine {
  MachineConfig config;
  StateFile resident;  // resident.bin: the loader's blocks
  StateFile video;     // video.bin: video memory and display state
  StateFile dos;       // dos.bin: current drive, directories, media
};

class MachineHome {
 public:
  explicit MachineHome(const std::filesystem::path& dir);

  // DARO_HOME, else $XDG_DATA_HOME/daro, else ~/.local/share/daro. Throws MachineHomeError
  // when none of them can be formed.
  static std::filesystem::path DefaultDirectory();
  static MachineHome FromEnvironment() { return MachineHome(DefaultDirectory()); }

  const std::filesystem::path& dir() const { return dir_; }
  std::filesystem::path ConfigFile() const { return dir_ / "machine.toml"; }
  std::filesystem::path ResidentFile() const { return dir_ / "resident.bin"; }
  std::filesystem::path VideoFile() const { return dir_ / "video.bin"; }
  std::filesystem::path DosFile() const { return dir_ / "dos.bin"; }

  // A missing home or machine.toml is a MachineHomeError that says how to make one; a bad
  // file is a ConfigError.
  MachineConfig LoadConfig() const;
  // Each state file must exist with its size; a missing one is refused with the advice to run
  // `kipa init`, one of the wrong size is refused and left as it is.
  StateFile OpenResident() const;
  StateFile OpenVideo() const;
  StateFile OpenDos() const;
  OpenedMachine Open() const;

 private:
  StateFile OpenState(const std::filesystem::path& file, std::size_t size) const;
  std::filesystem::path dir_;
};

}  // namespace pc
