/*
 * Shows one file or device on the console. The name is tried as a device first, then refused if it
 * holds a wildcard, and only then resolved to a host file, which is copied in blocks.
 */
#include "command/type_command.hpp"

#include <fstream>

#include "command/command_words.hpp"
#include "command/device_input.hpp"
#include "command/drive_messages.hpp"

namespace command {
namespace {

constexpr char kEndOfText = 0x1A;  // Ctrl+Z

}  // namespace

void RunType(ProcessorState& state, std::string_view tail) {
  Console& console = *state.console;
  auto word = SingleWord(console, tail, true);
  if (!word) return;
  DrivePath file = SplitDrive(*word, state.drives.CurrentDrive());
  if (auto device = state.drives.DeviceAt(file.drive, file.path)) {
    ReadDevice(*device, console, [&](std::string_view text) { console.Write(text); });
    return;
  }
  if (file.path.find_first_of("*?") != std::string::npos) {
    WriteLine(console, "File not found");  // TYPE shows one file, not a pattern
    return;
  }
  auto host = state.drives.ResolveFile(file.drive, file.path);
  if (!host) {
    bool missing = host.error() == pc::DriveError::Dos(pc::kPathNotFound);
    if (missing) {
      WriteLine(console, "File not found");
    } else {
      ReportDriveError(console, host.error(), file.drive, Access::kReading);
    }
    return;
  }
  std::ifstream input(*host, std::ios::binary);
  if (!input) {
    WriteLine(console, "Access denied");
    return;
  }
  char buffer[4096];
  // The last block usually comes up short, which makes read fail, so gcount decides whether bytes
  // are left: 5000 bytes arrive as 4096 and then 904.
  while (input.read(buffer, sizeof buffer) || input.gcount() > 0) {
    std::string_view chunk(buffer, static_cast<std::size_t>(input.gcount()));
    std::size_t end = chunk.find(kEndOfText);
    // Without a Ctrl+Z, end is npos and substr gives the whole block.
    console.Write(chunk.substr(0, end));
    if (end != std::string_view::npos) return;
  }
}

}  // namespace command
