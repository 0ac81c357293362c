#pragma once
// How the emulated PC is made up: its drives, users, settings, menus, environment, media,
// printer and sound, as its machine.toml gives them (home/machine_config_file reads the file).

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc {

struct DriveConfig {
  std::filesystem::path hostDirectory;  // relative paths are relative to the machine home
  std::uint8_t tableByte = 0;           // the drive-table byte the shell sees
  std::string volumeLabel;              // label of the medium the drive starts with
  bool removable = false;               // A: and B: take media that `kipa mount` changes
  std::uint32_t capacityKb = 0;         // `size`; 0: the host file system's space
};

struct UserConfig {
  std::string code;  // five characters; never printed or logged
  std::uint8_t level = 9;
};

struct MenuSlotConfig {
  std::string title;     // at most 30 characters
  std::string volumeId;  // at most 11
  std::string fileSpec;  // at most 128
  std::uint8_t securityLevel = 0;
};

// The colour and settings bytes of the resident area.
struct ShellSettings {
  std::uint8_t foreColour = 7;
  std::uint8_t backColour = 1;
  std::uint8_t borderColour = 1;
  std::uint8_t highlightColour = 14;
  std::uint16_t inputOptions = 0;
  std::uint8_t idleMinutes = 0;
  std::uint8_t litChar = 0xDB;
  std::uint8_t litColour = 14;
  std::uint8_t unlitChar = 0xB0;
  std::uint8_t unlitColour = 1;
  std::uint8_t clockForm = 24;
  std::uint8_t clockNoSeconds = 0;
  std::uint8_t chime = 0;
  std::uint8_t strikeHour = 0;
  std::uint8_t alarm = 0;
  std::uint8_t colourSwitch = 1;
};

struct NamedMedium {
  std::string name;  // its volume label
  std::filesystem::path hostDirectory;
};

struct MachineConfig {
  std::filesystem::path home;                        // the machine home the file lies in
  std::array<std::optional<DriveConfig>, 8> drives;  // A..H
  std::vector<UserConfig> users;                     // user k is users[k - 1], at most 24
  ShellSettings settings;
  MenuSlotConfig firstMenu;
  MenuSlotConfig homeMenu;
  std::vector<std::pair<std::string, std::string>> environment;  // in file order
  // The media an operator may put into a drive by name: volume label (upper case) -> host
  // directory, relative paths relative to the home.
  std::map<std::string, std::filesystem::path> media;
  std::string basicInterpreter = "bwbasic";
  // The host command that prints what DOS sends to PRN and LPT1..LPT3, the text on its
  // standard input ("lp"); empty: the machine has no printer.
  std::string printer;
  std::string sound = "alsa";  // "alsa", "none" or "wav:FILE"
  // A job of the session batch that fails (an exit status other than 0, or a signal) is
  // reported on the DOS screen, which waits for a key before the batch goes on.
  bool pauseAfterFailedJob = true;

  // The host directory of drive n (1 = A), resolved against the home.
  std::filesystem::path DriveDirectory(int drive) const;
  // The medium of [media] that `name` names (in any case), its directory resolved against the
  // home; nothing when no medium has that name.
  std::optional<NamedMedium> FindMedium(std::string_view name) const;
};

constexpr std::size_t kMaxUsers = 24;
constexpr std::size_t kSignOnCodeLength = 5;

// A sign-on code is exactly five printable ASCII characters, none of them a blank.
bool IsValidSignOnCode(std::string_view code);

}  // namespace pc
