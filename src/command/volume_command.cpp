/*
 * Reports a drive's volume label. RunVol picks the drive and ShowVolume prints the line that
 * VolumeLine words, or the drive's error.
 */
#include "command/volume_command.hpp"

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"

namespace command {

std::string VolumeLine(int drive, std::string_view label) {
  std::string line = std::string(" Volume in drive ") + DriveLetter(drive);
  return label.empty() ? line + " has no label" : line + " is " + std::string(label);
}

bool ShowVolume(ProcessorState& state, int drive) {
  auto label = state.drives.VolumeLabel(drive);
  if (!label) {
    ReportDriveError(*state.console, label.error(), drive, Access::kReading);
    return false;
  }
  state.console->Write("\r\n");
  WriteLine(*state.console, VolumeLine(drive, *label));
  return true;
}

void RunVol(ProcessorState& state, std::string_view tail) {
  CommandWords words = SplitTail(tail);
  // No word leaves the current drive as the target.
  DrivePath target =
      SplitDrive(words.words.empty() ? "" : words.words.front(), state.drives.CurrentDrive());
  // Only a bare drive is accepted: anything left in the path after the drive is split off is
  // refused.
  if (words.words.size() > 1 || !target.path.empty()) {
    WriteLine(*state.console, "Invalid parameter");
    return;
  }
  ShowVolume(state, target.drive);
}

}  // namespace command
