#pragma once
// The files on drive C: that stand for DARO's own programs (C:\COMMAND.COM, C:\DARO\DARO.EXE,
// C:\QUEUE\KIPA.EXE, C:\UTIL\TELO.EXE): program stubs (pc/program_stub.hpp) that the command
// processor and the loader start as the binaries beside their own.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hardware/drives.hpp"

namespace kipa {

struct StubbedFile {
  std::string_view dosName;   // C:\QUEUE\KIPA.EXE
  std::string_view hostPath;  // under drive C:'s directory in a new home: QUEUE/KIPA.EXE
  std::string_view program;   // kipa
};
std::span<const StubbedFile> StubbedFiles();

// Turns the launchers that earlier homes hold in the stubs' places, one-line /bin/sh scripts
// that exec a build's binary by its absolute path, into stubs; any other file there is left
// as it is. Returns the DOS names of the files it changed.
std::vector<std::string> UpgradeProgramStubs(pc::Drives& drives);

}  // namespace kipa
