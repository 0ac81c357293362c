/*
 * Expands a prompt in one pass from left to right, copying plain characters and replacing each '$'
 * pair with fixed text or with what the drives or the clock say at that moment. Inserted text is
 * not scanned again, so a '$' in a directory name stays as it is.
 */
#include "command/prompt.hpp"

#include <cctype>
#include <cstdio>

namespace command {
namespace {

std::string DriveLetter(const pc::Drives& drives) {
  return std::string(1, static_cast<char>('A' + drives.CurrentDrive() - 1));
}

std::string CurrentPath(const pc::Drives& drives) {
  auto directory = drives.CurrentDirectory(drives.CurrentDrive());
  // This text takes the place of the path, so the rest of the prompt is still expanded.
  if (!directory) return "Current drive is no longer valid";
  return DriveLetter(drives) + ":\\" + *directory;
}

std::string TimeText(const pc::DateTime& now) {
  char text[16];
  // The hour is padded with a blank, not a zero: " 9:05:03.07".
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.%02d", now.hour, now.minute, now.second,
                now.hundredths);
  return text;
}

std::string DateText(const pc::DateTime& now) {
  constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  char text[24];
  std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", kDays[now.weekday % 7], now.month, now.day,
                now.year);
  return text;
}

}  // namespace

std::string ExpandPrompt(std::string_view prompt, const pc::Drives& drives,
                         const pc::Clock& clock) {
  std::string out;
  for (std::size_t at = 0; at < prompt.size(); ++at) {
    if (prompt[at] != '$') {
      out += prompt[at];
      continue;
    }
    // A lone '$' at the end is dropped, and leaving here keeps the index below inside the text.
    if (++at == prompt.size()) break;
    switch (std::tolower(static_cast<unsigned char>(prompt[at]))) {
      case 'p':
        out += CurrentPath(drives);
        break;
      case 'g':
        out += '>';
        break;
      case 'l':
        out += '<';
        break;
      case 'b':
        out += '|';
        break;
      case 'q':
        out += '=';
        break;
      case 'n':
        out += DriveLetter(drives);
        break;
      case 't':
        out += TimeText(clock.Now());
        break;
      case 'd':
        out += DateText(clock.Now());
        break;
      case '_':
        out += "\r\n";
        break;
      case '$':
        out += '$';
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace command
