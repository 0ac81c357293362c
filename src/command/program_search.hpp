#pragma once
// Finding the file that a command names: NAME.COM, NAME.EXE, then NAME.BAT (a name given with
// its extension only as given, and only with one of those three): a name with a drive or a
// directory only there; a bare name in the current directory and then along the DOS PATH
// (entries such as C:\UTIL, separated by ';').

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "command/dos_environment.hpp"
#include "hardware/drives.hpp"

namespace command {

struct CommandFile {
  bool isBatch = false;  // a .BAT file; otherwise a program (.COM or .EXE)
  int drive = 0;         // 1 = A
  std::string path;      // absolute on its drive: "\UTIL\HELLO.BAT"
  std::filesystem::path hostPath;
  std::string DosName() const;  // "C:\UTIL\HELLO.BAT"
};

// Nothing when no such file is found.
std::optional<CommandFile> FindCommandFile(const pc::Drives& drives,
                                           const DosEnvironment& environment,
                                           std::string_view name);

}  // namespace command
