/*
 * Lists a directory in the DOS layout. RunDir parses the tail, shows the volume, finds the matches
 * and only then prints the heading, so a failed search leaves no heading behind. Dot entries and
 * matches are gathered into one list, which goes through a Pager in the long or the wide form. The
 * totals line counts that same list.
 */
#include "command/dir_command.hpp"

#include <cstdio>
#include <optional>

#include "command/command_words.hpp"
#include "command/drive_messages.hpp"
#include "command/file_search.hpp"
#include "command/volume_command.hpp"

namespace command {
namespace {

constexpr int kLinesPerPage = 23;
constexpr int kEntriesPerWideLine = 5;

// The entry beside its name in blank-padded form, eight characters and three, which keeps the
// columns straight.
struct Listed {
  pc::FcbName name;
  pc::DirectoryEntry entry;
};

// The buffer holds 63 characters and the NUL; snprintf cuts off anything longer.
std::string Formatted(const char* format, auto... values) {
  char text[64];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// "   3-17-87  12:00p", as a DOS directory line ends.
std::string DateAndTime(const pc::DateTime& time) {
  // Hour 0 prints as 12 with 'a', 12 stays 12 with 'p', and 15 becomes 3 with 'p'.
  int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  return Formatted("  %2d-%02d-%02d  %2d:%02d%c", time.month, time.day, time.year % 100, hour,
                   time.minute, time.hour < 12 ? 'a' : 'p');
}

std::string LongLine(const Listed& listed) {
  // Both forms of the size field are nine characters wide, so the dates line up.
  bool isDirectory = (listed.entry.attribute & pc::kDirectoryAttribute) != 0;
  std::string size = isDirectory
                         ? " <DIR>   "
                         : Formatted("%9llu", static_cast<unsigned long long>(listed.entry.size));
  return listed.name.name + " " + listed.name.extension + size + DateAndTime(listed.entry.modified);
}

// The directory's full DOS name ("\QUEUE"), from the drive's current one when relative.
std::string FullDirectory(const pc::Drives& drives, int drive, std::string_view directory) {
  std::vector<std::string> names;
  std::string path(directory);
  if (path.empty() || (path.front() != '\\' && path.front() != '/')) {
    // With current directory "A\B" and argument "..\C" the path becomes "\A\B\..\C", which the
    // loop below reduces to "\A\C".
    path = "\\" + drives.CurrentDirectory(drive).value() + "\\" + path;
  }
  std::string component;
  auto take = [&] {
    // A ".." at the root has nothing to drop and is ignored, and so are the empty components that
    // leading or doubled separators produce.
    if (component == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!component.empty() && component != ".") {
      names.push_back(UpperCase(component));
    }
    component.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      take();
    } else {
      component.push_back(c);
    }
  }
  // The last component has no separator after it, so it must be taken here.
  take();
  std::string full;
  for (const auto& name : names) full += "\\" + name;
  return full.empty() ? "\\" : full;
}

// A subdirectory lists "." and ".." first, dated as the directory itself.
std::vector<Listed> DotEntries(const pc::Drives& drives, int drive, const std::string& full) {
  if (full == "\\") return {};
  // The directory's own date stands in its parent's listing: "\A\B" is split into parent "\A" and
  // name "B", while "\A" has the root as its parent. If the parent cannot be listed or the name is
  // not found, both dot entries keep an empty date.
  std::size_t last = full.rfind('\\');
  std::string parent = last == 0 ? "\\" : full.substr(0, last);
  pc::DirectoryEntry self{".", pc::kDirectoryAttribute, 0, {}, {}};
  if (auto listing = drives.ListDirectory(drive, parent)) {
    for (const auto& entry : *listing) {
      if (entry.name == full.substr(last + 1)) self.modified = entry.modified;
    }
  }
  pc::DirectoryEntry up = self;
  up.name = "..";
  return {{{0, ".       ", "   "}, self}, {{0, "..      ", "   "}, up}};
}

// Counts the lines sent through Line and, when pausing, stops after every 23 of them. The heading
// and the totals are written straight to the console by RunDir and are not counted.
class Pager {
 public:
  Pager(Console& console, bool pausing) : console_(console), pausing_(pausing) {}
  void Line(const std::string& text) {
    WriteLine(console_, text);
    if (pausing_ && ++lines_ == kLinesPerPage) {
      lines_ = 0;
      console_.Write("Strike a key when ready . . . ");
      if (!console_.ReadKey()) pausing_ = false;  // no keyboard left: list the rest
      console_.Write("\r\n");
    }
  }

 private:
  Console& console_;
  bool pausing_;
  int lines_ = 0;
};

void ListWide(Pager& pager, const std::vector<Listed>& listed) {
  std::string line;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (!line.empty()) line += "    ";
    line += listed[i].name.name + " " + listed[i].name.extension;
    // A line goes out when it is full or the list ends: seven entries give a line of five and a
    // line of two.
    if ((i + 1) % kEntriesPerWideLine == 0 || i + 1 == listed.size()) {
      pager.Line(line);
      line.clear();
    }
  }
}

}  // namespace

void RunDir(ProcessorState& state, std::string_view tail) {
  Console& console = *state.console;
  CommandWords words = SplitTail(tail);
  if (!CheckSwitches(console, words, "WP")) return;
  if (words.words.size() > 1) {
    WriteLine(console, "Too many parameters");
    return;
  }
  FileSearch search =
      ParseFileSearch(state.drives, words.words.empty() ? "" : words.words.front(), true);
  if (!ShowVolume(state, search.drive)) return;
  auto matches = FindMatches(state.drives, search, true);
  if (!matches) {
    ReportDriveError(console, matches.error(), search.drive, Access::kReading);
    return;
  }
  std::string full = FullDirectory(state.drives, search.drive, search.directory);
  WriteLine(console, std::string(" Directory of  ") + DriveLetter(search.drive) + ":" + full);
  console.Write("\r\n");

  std::vector<Listed> listed;
  for (auto& dot : DotEntries(state.drives, search.drive, full)) {
    // FindMatches has applied the pattern to its own results; the dot entries are made here, so
    // they must be tested separately.
    if (search.pattern.Matches(dot.name)) listed.push_back(std::move(dot));
  }
  // Braced initializers are evaluated left to right, so the name is read before the entry is moved
  // away.
  for (auto& entry : *matches) listed.push_back({pc::EntryFcbName(entry.name), std::move(entry)});
  // Dot entries count as listed, so a subdirectory showing only those two reports 2 files.
  if (listed.empty()) {
    WriteLine(console, "File not found");
    return;
  }
  Pager pager(console, words.switches.find('P') != std::string::npos);
  if (words.switches.find('W') != std::string::npos) {
    ListWide(pager, listed);
  } else {
    for (const auto& one : listed) pager.Line(LongLine(one));
  }
  auto space = state.drives.DiskSpaceOf(search.drive);
  // When the free space cannot be learned, the listing still ends normally, with 0 bytes free.
  unsigned long long free = space ? space->freeBytes : 0;
  WriteLine(console,
            Formatted("%9d File(s) %9llu bytes free", static_cast<int>(listed.size()), free));
}

}  // namespace command
