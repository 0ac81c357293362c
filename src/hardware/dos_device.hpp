#pragma once
// The character devices of DOS: CON, NUL, AUX, PRN, COM1..COM4 and LPT1..LPT3. Their names
// stand for the device in every directory and with any extension ("C:\UTIL\CON", "NUL.TXT",
// "prn:"), so no file of such a name can exist on a drive.

#include <optional>
#include <string>
#include <string_view>

namespace pc {

enum class DeviceKind {
  kConsole,  // CON: the screen and the keyboard
  kNull,     // NUL: empty to read, discards what is written
  kPrinter,  // PRN, LPT1..LPT3
  kSerial,   // AUX, COM1..COM4
};

struct DosDevice {
  DeviceKind kind;
  std::string name;  // as DOS names it in its messages: "PRN", "LPT2", "COM1"
};

// The device that a file name names, the name's extension and a trailing ':' aside; nothing
// for any other name.
std::optional<DosDevice> DeviceNamed(std::string_view name);

// The same for the last component of a path ("C:\UTIL\CON", "A:NUL").
std::optional<DosDevice> DeviceInPath(std::string_view path);

}  // namespace pc
