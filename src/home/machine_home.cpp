/*
 * Finds the directory of an emulated PC and opens what it holds. DefaultDirectory picks the place
 * from the environment, the constructor fixes it as an absolute path, and LoadConfig and the Open
 * functions read the configuration and the state files from there. Nothing is created here: what
 * is missing ends in a MachineHomeError that says which command makes it.
 */
#include "home/machine_home.hpp"

#include <cstdlib>
#include <string>
#include <system_error>

#include "hardware/dos_state.hpp"
#include "hardware/resident_layout.hpp"
#include "hardware/video_memory.hpp"
#include "home/machine_config_file.hpp"

namespace pc {
namespace {

// A variable set to an empty string counts as unset, so the search goes on to the next one.
std::filesystem::path FromVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return {};
  return value;
}

}  // namespace

// Made absolute once, so a later change of working directory does not move the home.
MachineHome::MachineHome(const std::filesystem::path& dir)
    : dir_(std::filesystem::absolute(dir).lexically_normal()) {}

std::filesystem::path MachineHome::DefaultDirectory() {
  if (auto home = FromVariable("DARO_HOME"); !home.empty()) return home;
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  if (auto data = FromVariable("XDG_DATA_HOME"); data.is_absolute()) return data / "daro";
  if (auto user = FromVariable("HOME"); !user.empty()) return user / ".local/share/daro";
  throw MachineHomeError(
      "no machine home: neither DARO_HOME nor HOME is set; set DARO_HOME to a machine home "
      "made with 'kipa init --default DIR'");
}

MachineConfig MachineHome::LoadConfig() const {
  std::error_code error;
  // With an error code these queries answer false instead of throwing, so a directory that cannot
  // be examined is reported as missing.
  if (!std::filesystem::is_regular_file(ConfigFile(), error)) {
    std::string what = std::filesystem::is_directory(dir_, error)
                           ? ConfigFile().string() + " is missing"
                           : "there is no machine home at " + dir_.string();
    throw MachineHomeError(what + "; create one with 'kipa init --default " + dir_.string() +
                           "', or set DARO_HOME to the machine home to use");
  }
  return LoadMachineConfig(ConfigFile());
}

StateFile MachineHome::OpenState(const std::filesystem::path& file, std::size_t size) const {
  std::error_code error;
  // Checked before opening so that a missing file gets advice on how to create it.
  if (!std::filesystem::exists(file, error)) {
    throw MachineHomeError(file.string() + " is missing; run 'kipa init' with DARO_HOME=" +
                           dir_.string() + " to create it");
  }
  return StateFile::Open(file, size);
}

StateFile MachineHome::OpenResident() const {
  return OpenState(ResidentFile(), resident::kFileSize);
}

StateFile MachineHome::OpenVideo() const {
  return OpenState(VideoFile(), VideoMemory::kFileSize);
}

StateFile MachineHome::OpenDos() const {
  return OpenState(DosFile(), DosState::kFileSize);
}

OpenedMachine MachineHome::Open() const {
  // The configuration comes first, so a missing home is reported as such and not as a missing
  // state file.
  MachineConfig config = LoadConfig();
  return OpenedMachine{std::move(config), OpenResident(), OpenVideo(), OpenDos()};
}

}  // namespace pc
