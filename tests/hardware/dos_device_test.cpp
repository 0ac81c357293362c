/*
 * Checks which DOS paths are taken for a device and what kind of device a name gives.
 */
#include "hardware/dos_device.hpp"

#include <gtest/gtest.h>

namespace pc {
namespace {

TEST(DosDevice, NamesWithAnyExtensionAndOnlyThose) {
  struct Case {
    std::string_view path;
    std::string_view device;  // "": not a device
  };
  // Just the last component counts, in either case and without drive, extension or closing colon:
  // C:\UTIL\Prn.Txt gives PRN, while NUL as a directory in C:\NUL\FILE.TXT gives no device.
  const Case cases[] = {
      {"NUL", "NUL"},
      {"con:", "CON"},
      {"C:\\UTIL\\Prn.Txt", "PRN"},
      {"A:lpt3", "LPT3"},
      {"\\QUEUE/COM4.X", "COM4"},
      {"AUX.", "AUX"},
      {"CONFIG.SYS", ""},
      {"NULL", ""},
      {"COM5", ""},
      {"LPT4", ""},
      {"LPT", ""},
      {"C:", ""},
      {"C:\\NUL\\FILE.TXT", ""},
      {".TXT", ""},
      {"", ""},
  };
  for (const auto& [path, device] : cases) {
    std::optional<DosDevice> found = DeviceInPath(path);
    EXPECT_EQ(found ? found->name : "", device) << path;
  }
  EXPECT_EQ(DeviceNamed("LPT2.LST")->kind, DeviceKind::kPrinter);
  EXPECT_EQ(DeviceNamed("COM1")->kind, DeviceKind::kSerial);
}

}  // namespace
}  // namespace pc
