#include "command/type_command.hpp"

#include <fstream>

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"

namespace command {
namespace {

constexpr char kEndOfText = 0x1A;  // Ctrl+Z

}  // namespace

void RunType(ProcessorState& state, std::string_view tail) {
  Console& console = *state.console;
  CommandWords words = SplitTail(tail);
  if (!CheckSwitches(console, words, "")) return;
  if (words.words.empty()) {
    WriteLine(console, "Required parameter missing");
    return;
  }
  if (words.words.size() > 1) {
    WriteLine(console, "Too many parameters");
    return;
  }
  DrivePath file = SplitDrive(words.words.front(), state.drives.CurrentDrive());
  if (file.path.find_first_of("*?") != std::string::npos) {
    WriteLine(console, "File not found");  // TYPE shows one file, not a pattern
    return;
  }
  auto host = state.drives.ResolveFile(file.drive, file.path);
  if (!host) {
    bool missing = host.error() == pc::DriveError::Dos(pc::kPathNotFound);
    if (missing) return WriteLine(console, "File not found");
    return ReportDriveError(console, host.error(), file.drive, Access::kReading);
  }
  std::ifstream input(*host, std::ios::binary);
  if (!input)
    return ReportDriveError(console, pc::DriveError::Dos(pc::kAccessDenied), file.drive,
                            Access::kReading);
  char buffer[4096];
  while (input.read(buffer, sizeof buffer) || input.gcount() > 0) {
    std::string_view chunk(buffer, static_cast<std::size_t>(input.gcount()));
    std::size_t end = chunk.find(kEndOfText);
    console.Write(chunk.substr(0, end));
    if (end != std::string_view::npos) return;
  }
}

}  // namespace command
